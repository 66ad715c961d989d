#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""tools/ensure-packages.sh --check against scratch dpkg databases.

    ensure_packages_test.py ENSURE_PACKAGES_SH

Each case is a status file that dpkg-query reads through DPKG_ADMINDIR: the script must name
exactly the packages that are neither installed nor provided by an installed package.
"""
import os
import re
import subprocess
import sys
import tempfile

script = sys.argv[1]
failures = []


def stanza(package, status="install ok installed", provides=None):
    lines = [f"Package: {package}", f"Status: {status}", "Version: 1", "Architecture: amd64",
             "Maintainer: nobody", "Description: a scratch package"]
    if provides:
        lines.append(f"Provides: {provides}")
    return "\n".join(lines) + "\n\n"


def missing_with(status_text):
    """The packages the script names as missing, with `status_text` as dpkg's database."""
    with tempfile.TemporaryDirectory() as admin:
        os.mkdir(os.path.join(admin, "info"))
        os.mkdir(os.path.join(admin, "updates"))
        with open(os.path.join(admin, "status"), "w") as f:
            f.write(status_text)
        run = subprocess.run([script, "--check"], capture_output=True, text=True,
                             env={**os.environ, "DPKG_ADMINDIR": admin})
    named = re.search(r"not installed: (.*)", run.stderr)
    if run.returncode == 0:
        return [] if not run.stderr else ["<output on success: " + run.stderr + ">"]
    return named.group(1).split() if named else ["<no list: " + run.stderr + ">"]


everything = missing_with("")
if "npm" not in everything or "nodejs" not in everything:
    print(f"FAIL: an empty database should miss nodejs and npm, got {everything}", file=sys.stderr)
    sys.exit(1)
others = [p for p in everything if p not in ("nodejs", "npm")]
base = "".join(stanza(p) for p in others)

cases = [
    ("all installed", base + stanza("nodejs") + stanza("npm"), []),
    ("npm provided by a nodejs that carries it", base + stanza("nodejs", provides="nodejs-legacy, npm (= 10.9)"), []),
    ("npm neither installed nor provided", base + stanza("nodejs", provides="nodejs-legacy"), ["npm"]),
    ("npm removed, its configuration kept", base + stanza("nodejs") + stanza("npm", "deinstall ok config-files"), ["npm"]),
    ("npm provided only by a package that was removed",
     base + stanza("nodejs") + stanza("other-node", "deinstall ok config-files", "npm"), ["npm"]),
    ("a name that is only a prefix of an installed one", base + stanza("nodejs") + stanza("npm-extra"), ["npm"]),
]

for name, status_text, expected in cases:
    got = missing_with(status_text)
    if got != expected:
        failures.append(name)
        print(f"FAIL: {name}: missing {got}, expected {expected}", file=sys.stderr)

sys.exit(1 if failures else 0)
