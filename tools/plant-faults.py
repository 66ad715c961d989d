#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Plants faults in the source one at a time and asks whether the tests notice.

Each fault is one small change: a comparison or arithmetic operator flipped, a logical
operator swapped, a constant moved by one, true and false exchanged, a negation dropped, or a
simple statement deleted. The faults of an area are drawn with a fixed seed; each is built in
a copy of the tree (its own build folder, ccache shared) and the test programs the change
relinks are run against it, plus the script tests of the programs it rebuilt. A fault that
does not compile is not counted. A fault is caught when a test fails or times out.

  tools/plant-faults.py --seed 7 --count 35 src/apps
  tools/plant-faults.py --seed 7 --count 35 --workers 3 src/live src/api

Quiet: one line per area at the end; every fault with its verdict goes to the report file
(build/faults/AREA-SEED.txt unless --report says otherwise). docs/RELIABILITY.md explains how
to read it. Not part of CI: a run takes tens of minutes.
"""
import argparse
import concurrent.futures
import json
import os
import random
import re
import shutil
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Binary operators as clang-format leaves them: spaced on both sides (so template brackets,
# pointers and unary signs are not taken for them).
SWAPS = [
    (" < ", " <= "), (" <= ", " < "), (" > ", " >= "), (" >= ", " > "),
    (" == ", " != "), (" != ", " == "), (" && ", " || "), (" || ", " && "),
    (" + ", " - "), (" - ", " + "), (" * ", " / "), (" / ", " * "), (" % ", " * "),
    (" += ", " -= "), (" -= ", " += "), (" << ", " >> "), (" >> ", " << "),
    (" & ", " | "), (" | ", " & "), ("++", "--"), ("--", "++"),
]
NUMBER = re.compile(r"(?<![\w.])(0x[0-9A-Fa-f]+|\d+)(?![\w.'])")
BOOLEAN = re.compile(r"\b(true|false)\b")
NEGATION = re.compile(r"(?<=[(\s])!(?=[\w(])")


def masked(line):
    """The line with string and character literals and the trailing comment blanked."""
    out = []
    i = 0
    while i < len(line):
        c = line[i]
        if c in "\"'":
            j = i + 1
            while j < len(line) and line[j] != c:
                j += 2 if line[j] == "\\" else 1
            out.append(c + " " * (min(j, len(line)) - i - 1) + (c if j < len(line) else ""))
            i = j + 1
            continue
        if line.startswith("//", i):
            out.append(" " * (len(line) - i))
            break
        out.append(c)
        i += 1
    return "".join(out)


def sites_of(path):
    """Every fault this file offers: (path, line index, column, old text, new text, kind)."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    sites = []
    in_block = False
    previous_end = ";"
    for n, line in enumerate(lines):
        stripped = line.strip()
        if in_block:
            in_block = "*/" not in stripped
            continue
        if stripped.startswith("/*"):
            in_block = "*/" not in stripped
            continue
        if not stripped or stripped.startswith("//"):
            continue
        if stripped.startswith(("#", "static_assert", "namespace", "using ", "template",
                                "extern")):
            previous_end = ";"
            continue
        m = masked(line)
        found = []
        for old, new in SWAPS:
            for hit in re.finditer(re.escape(old), m):
                if old in ("++", "--") and m[hit.start() - 1:hit.start()] in "+-":
                    continue
                found.append((hit.start(), old, new, "operator"))
        for hit in NUMBER.finditer(m):
            text = hit.group(1)
            value = int(text, 0) if not (len(text) > 1 and text[0] == "0" and
                                         text[1] not in "xX") else int(text, 8)
            new = value + 1 if (n + hit.start()) % 2 == 0 or value == 0 else value - 1
            new_text = hex(new).upper().replace("0X", "0x") if text.lower().startswith(
                "0x") else str(new)
            found.append((hit.start(), text, new_text, "constant"))
        for hit in BOOLEAN.finditer(m):
            found.append((hit.start(), hit.group(1),
                          "false" if hit.group(1) == "true" else "true", "boolean"))
        for hit in NEGATION.finditer(m):
            found.append((hit.start(), "!", "", "negation"))
        # One fault of each kind per line, so that tables of numbers do not crowd out code.
        by_kind = {}
        for site in found:
            by_kind.setdefault(site[3], []).append(site)
        for kind, hits in by_kind.items():
            column, old, new, _ = hits[(n * 7 + len(hits)) % len(hits)]
            sites.append((path, n, column, old, new, kind))
        # A whole simple statement on one line, after the end of another.
        simple = (m.rstrip().endswith(";") and previous_end in ";{}:" and
                  not re.match(r"\s*([})]|return|case|default|break|continue|for|if|while|"
                               r"const |constexpr|static|struct|class|enum|[\w:<>,]+ [\w_]+"
                               r"( =|\(|\{|;))", m))
        if simple:
            sites.append((path, n, 0, line, "", "statement"))
        previous_end = m.rstrip()[-1:] or previous_end
    return sites


def area_sites(area):
    sites = []
    for folder, _, files in sorted(os.walk(os.path.join(ROOT, area))):
        for name in sorted(files):
            if name.endswith(".cpp"):
                sites.extend(sites_of(os.path.join(folder, name)))
    return sites


def apply(site, source_root):
    path, n, column, old, new, _ = site
    target = os.path.join(source_root, os.path.relpath(path, ROOT))
    with open(target, encoding="utf-8") as f:
        original = f.read()
    lines = original.split("\n")
    line = lines[n]
    assert line[column:column + len(old)] == old, (path, n, line)
    lines[n] = line[:column] + new + line[column + len(old):]
    with open(target, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    return target, original


def describe(site):
    path, n, column, old, new, kind = site
    if kind == "statement":
        return "%s:%d deleted: %s" % (os.path.relpath(path, ROOT), n + 1, old.strip())
    return "%s:%d:%d %s: %r -> %r" % (os.path.relpath(path, ROOT), n + 1, column + 1, kind,
                                      old.strip() or old, new.strip() or new)


class Worker:
    def __init__(self, index, base, jobs):
        self.dir = os.path.join(base, "w%d" % index)
        self.source = os.path.join(self.dir, "src")
        self.build = os.path.join(self.dir, "build")
        self.jobs = jobs
        # A temporary folder of its own: copies of one test running side by side in other
        # workers must not meet in files of the same name.
        self.tmp = os.path.join(self.dir, "tmp")
        self.env = dict(os.environ, CCACHE_BASEDIR=base, CCACHE_NOHASHDIR="1", TMPDIR=self.tmp,
                        TEST_TMPDIR=self.tmp)

    def prepare(self, jobs):
        os.makedirs(self.tmp, exist_ok=True)
        if os.path.isdir(self.source):
            shutil.rmtree(self.source)
        # Fresh modification times: a build folder kept from a run before rebuilds every
        # source (from the cache), so no object of a fault planted then survives.
        shutil.copytree(ROOT, self.source, symlinks=True, copy_function=shutil.copy,
                        ignore=lambda folder, names: [n for n in names if n in (".git", "build")
                                                      and folder == ROOT])
        subprocess.run(["cmake", "-S", self.source, "-B", self.build, "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -DNDEBUG",
                        "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -DNDEBUG",
                        "-DPCSCREEN_BUILD_BENCH=OFF", "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache",
                        "-DCMAKE_C_COMPILER_LAUNCHER=ccache"], check=True, env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not self.compile(jobs):
            raise SystemExit("the unchanged tree does not build in " + self.build)
        listing = subprocess.run(["ctest", "--show-only=json-v1"], cwd=self.build, check=True,
                                 capture_output=True, text=True, env=self.env).stdout
        self.tests = json.loads(listing)["tests"]
        # A program whose tests pass one by one (as ctest runs them) but not all in one
        # process is run one test at a time.
        self.one_by_one = set()
        for program in {t["command"][0] for t in self.tests if t["command"][0].endswith("_tests")}:
            if self.run_commands([[program, "--gtest_brief=1"]]):
                self.one_by_one.add(program)
        failed = self.run_tests(self.programs())[1]
        if failed:
            raise SystemExit("the unchanged tree fails its tests in %s: %s" %
                             (self.build, ", ".join(failed)))

    def compile(self, jobs=None):
        return subprocess.run(["ninja", "-C", self.build, "-j", str(jobs or self.jobs)],
                              env=self.env,
                              stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0

    def programs(self):
        """Every file a test runs, with its modification time."""
        times = {}
        for test in self.tests:
            for word in test.get("command", []):
                if word.startswith(self.build) and os.path.isfile(word):
                    times[word] = os.stat(word).st_mtime_ns
        return times

    def run_tests(self, changed):
        """(caught, what failed) over the tests that run one of the changed programs."""
        gtest = {}
        scripts = []
        for test in self.tests:
            command = test.get("command", [])
            if not any(word in changed for word in command):
                continue
            if command[0].endswith("_tests") and command[0] not in self.one_by_one:
                gtest[command[0]] = [command[0], "--gtest_brief=1"]
            else:
                scripts.append(command)
        failed = self.run_commands(list(gtest.values()) + scripts)
        return bool(failed), failed

    def run_commands(self, commands):
        """What failed of the commands, run side by side; the first failure stops the rest."""
        failed = []
        stop = threading.Event()

        def run(command):
            if stop.is_set():
                return
            try:
                result = subprocess.run(command, cwd=os.path.join(self.build, "tests"),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        timeout=120, env=self.env)
                if result.returncode != 0:
                    failed.append(" ".join(os.path.basename(w) for w in command[:2]))
                    stop.set()
            except subprocess.TimeoutExpired:
                failed.append("timeout " + os.path.basename(command[0]))
                stop.set()

        with concurrent.futures.ThreadPoolExecutor(self.jobs) as pool:
            list(pool.map(run, commands))
        return failed

    def try_fault(self, site):
        before = self.programs()
        target, original = apply(site, self.source)
        try:
            if not self.compile():
                return "does not compile", []
            after = self.programs()
            changed = {p for p, t in after.items() if before.get(p) != t}
            if not changed:
                return "survived", ["no test program changed"]
            caught, failed = self.run_tests(changed)
            return ("caught" if caught else "survived"), failed
        finally:
            # The next fault's build puts this file's programs back as well.
            with open(target, "w", encoding="utf-8") as f:
                f.write(original)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("areas", nargs="+", help="source folders that make one area")
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--count", type=int, default=35, help="faults that compile")
    parser.add_argument("--workers", type=int, default=3)
    parser.add_argument("--jobs", type=int, default=2, help="build and test jobs per worker")
    parser.add_argument("--prepare-jobs", type=int, default=8,
                        help="jobs for the first build of the unchanged tree")
    parser.add_argument("--work", default="/tmp/pcscreen-faults")
    parser.add_argument("--report")
    parser.add_argument("--list", action="store_true", help="print the drawn faults only")
    args = parser.parse_args()

    sites = []
    for area in args.areas:
        sites.extend(area_sites(area))
    random.Random(args.seed).shuffle(sites)
    if args.list:
        for site in sites[:args.count]:
            print(describe(site))
        return 0

    area_name = "+".join(os.path.basename(a.rstrip("/")) for a in args.areas)
    report_path = args.report or os.path.join(ROOT, "build", "faults",
                                              "%s-%d.txt" % (area_name, args.seed))
    os.makedirs(os.path.dirname(report_path), exist_ok=True)
    workers = [Worker(i, args.work, args.jobs) for i in range(args.workers)]
    # The first build fills the cache that the other copies then build from.
    workers[0].prepare(args.prepare_jobs)
    with concurrent.futures.ThreadPoolExecutor(len(workers) - 1 or 1) as pool:
        list(pool.map(lambda w: w.prepare(args.jobs), workers[1:]))

    lock = threading.Lock()
    results = []
    queue = list(sites)

    def work(worker):
        while True:
            with lock:
                compiled = sum(1 for r in results if r[1] != "does not compile")
                if not queue or compiled >= args.count:
                    return
                site = queue.pop(0)
                results.append([site, "running", []])
                entry = results[-1]
            verdict, failed = worker.try_fault(site)
            with lock:
                entry[1], entry[2] = verdict, failed

    start = time.time()
    with concurrent.futures.ThreadPoolExecutor(len(workers)) as pool:
        list(pool.map(work, workers))

    counted = [r for r in results if r[1] != "does not compile"]
    caught = sum(1 for r in counted if r[1] == "caught")
    with open(report_path, "w", encoding="utf-8") as report:
        report.write("areas %s seed %d: %d of %d caught (%d did not compile), %.0f s\n" %
                     (" ".join(args.areas), args.seed, caught, len(counted),
                      len(results) - len(counted), time.time() - start))
        for site, verdict, failed in results:
            report.write("%-16s %s%s\n" % (verdict, describe(site),
                                           ("  [" + ", ".join(failed) + "]") if failed else ""))
    print("%s seed %d: %d of %d caught (%.0f%%); %s" %
          (" ".join(args.areas), args.seed, caught, len(counted),
           100.0 * caught / max(1, len(counted)), report_path))
    return 0


if __name__ == "__main__":
    sys.exit(main())
