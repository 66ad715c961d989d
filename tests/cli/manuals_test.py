#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The installed manual pages and bash completion against the tool's own --help.

    manuals_test.py PCSCREEN MANUALS_DIR

For pcscreen and every command its --help lists: the page pcscreen[-COMMAND].1 renders with
`man -l` without a warning, is titled after the command, and names every option the command's
--help names; and the bash completion, loaded into bash and asked as bash asks it, offers the
commands, every option of each command, and the values of the options that list them.
"""
import os
import re
import subprocess
import sys

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def help_of(tool, command):
    words = [command] if command else []
    return subprocess.run([tool, *words, "--help"], check=True, capture_output=True,
                          text=True).stdout


def options_in(help_text):
    options = []
    for line in help_text.splitlines():
        match = re.match(r"  (-[^ ]+)", line)
        if match:
            options += [o for o in match.group(1).split(",") if o.startswith("-")]
    return options


def commands_in(help_text):
    listed, inside = [], False
    for line in help_text.splitlines():
        if line == "Subcommands:":
            inside = True
        elif inside and not line.strip():
            inside = False
        elif inside:
            listed.append(line.split()[0])
    return listed


def rendered(page):
    environment = dict(os.environ, MANWIDTH="200", LC_ALL="C.UTF-8")
    environment.pop("MAN_KEEP_FORMATTING", None)
    result = subprocess.run(["man", "--warnings", "-l", page], capture_output=True, text=True,
                            env=environment)
    if result.returncode != 0 or result.stderr.strip():
        fail(f"{page} does not render cleanly: {result.stderr.strip()}")
    # Overstrike (bold and underline) as plain letters.
    return re.sub(r".\x08", "", result.stdout)


def completions(completion, words):
    """What the completion offers for the command line `words`, the last one being completed."""
    line = " ".join(f"'{w}'" for w in words)
    script = (f"source '{completion}'; COMP_WORDS=({line}); COMP_CWORD={len(words) - 1}; "
              "_pcscreen; printf '%s\\n' \"${COMPREPLY[@]}\"")
    result = subprocess.run(["bash", "-c", script], capture_output=True, text=True, cwd="/")
    if result.returncode != 0:
        fail(f"the completion fails for {words}: {result.stderr.strip()}")
    return set(result.stdout.split())


def main():
    tool, manuals = sys.argv[1], sys.argv[2]
    completion = os.path.abspath(os.path.join(manuals, "completion", "pcscreen"))
    top = help_of(tool, None)
    commands = commands_in(top)
    if not commands:
        fail("pcscreen --help lists no command")

    for command in [None] + commands:
        title = f"pcscreen-{command}" if command else "pcscreen"
        text = rendered(os.path.join(manuals, "man1", title + ".1"))
        if not re.search(rf"^{re.escape(title.upper())}\(1\)", text, re.M):
            fail(f"{title}.1 is not titled {title.upper()}(1)")
        if not re.search(rf"^\s+{re.escape(title)} - \S", text, re.M):
            fail(f"{title}.1 does not name {title} in its NAME section")
        for option in options_in(help_of(tool, command)):
            if not re.search(rf"(?<![\w-]){re.escape(option)}(?![\w-])", text):
                fail(f"{title}.1 does not name {option}, which its --help names")

    offered = completions(completion, ["pcscreen", ""])
    for command in commands:
        if command not in offered:
            fail(f"the completion does not offer the command {command}")
    for command in commands:
        help_text = help_of(tool, command)
        offered = completions(completion, ["pcscreen", command, "-"])
        for option in options_in(help_text):
            if option not in offered:
                fail(f"the completion of pcscreen {command} does not offer {option}")
        for line in help_text.splitlines():
            choices = re.match(r"  (--[\w-]+) \S*:\{([^}]*)\}", line)
            if choices:
                values = set(choices.group(2).split(","))
                got = completions(completion, ["pcscreen", command, choices.group(1), ""])
                if got != values:
                    fail(f"pcscreen {command} {choices.group(1)} completes to {sorted(got)}, "
                         f"not {sorted(values)}")

    if failures:
        sys.exit(1)
    print(f"the manual pages and the completion cover pcscreen and {len(commands)} commands")


if __name__ == "__main__":
    main()
