#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""`pcscreen edit` as people meet it: live in a real terminal (tmux), typed at with send-keys.

    edit_tmux_test.py PCSCREEN

Opens a file, types, selects with Shift+arrows and cuts, opens and leaves a menu, saves with
F2, types again and quits with Ctrl+Break (Ctrl+\\ in a terminal), answering No to the
question about the unsaved change; checks the pane at each step and the saved bytes. The run
saves its input (--save-keys), and that key script replayed headless on the same file does
the same.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time


def tmux(server, *args):
    return subprocess.run(["tmux", "-L", server, *args], check=True, capture_output=True,
                          text=True).stdout


def wait_for(what, predicate, timeout=10.0):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise SystemExit("timed out waiting for " + what)
        time.sleep(0.05)


def main():
    pcscreen = os.path.abspath(sys.argv[1])
    folder = tempfile.mkdtemp(prefix="pcscreen_edit_tmux_")
    try:
        run(pcscreen, folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("ok")


def run(pcscreen, folder):
    path = os.path.join(folder, "notes.txt")
    with open(path, "w") as f:
        f.write("hello world\n")
    status_file = os.path.join(folder, "status")
    keys = os.path.join(folder, "session.keys")
    server = "pcscreen_edit_%d" % os.getpid()
    errors = os.path.join(folder, "stderr")
    # The shell stays after the editor ends, so that the pane can still be read.
    command = "%s edit %s --save-keys %s 2> %s; echo $? > %s; sleep 60" % (
        pcscreen, path, keys, errors, status_file)
    tmux(server, "-f", "/dev/null", "new-session", "-d", "-x", "100", "-y", "30",
         "env", "TERM=xterm-256color", "sh", "-c", command)
    try:
        def pane():
            if os.path.exists(status_file) and open(status_file).read().strip() not in ("", "0"):
                raise SystemExit("pcscreen edit ended early: " + open(errors).read())
            return tmux(server, "capture-pane", "-p")

        wait_for("the editor", lambda: "File  Edit  Search" in pane())
        wait_for("the file", lambda: "hello world" in pane())

        tmux(server, "send-keys", "Typed ")
        wait_for("typed text", lambda: "Typed hello world" in pane())

        # Shift+Right twice selects "he"; Shift+Del cuts it.
        tmux(server, "send-keys", "S-Right", "S-Right", "S-DC")
        wait_for("the cut", lambda: "Typed llo world" in pane())

        tmux(server, "send-keys", "M-s")
        wait_for("the Search menu", lambda: "Find again" in pane())
        tmux(server, "send-keys", "Escape")
        wait_for("the menu gone", lambda: "Find again" not in pane())
        wait_for("the text back", lambda: "Typed llo world" in pane())

        tmux(server, "send-keys", "F2")
        wait_for("the save", lambda: open(path).read() == "Typed llo world\n")
        tmux(server, "send-keys", "!")
        wait_for("the change", lambda: "Modified" in pane())
        tmux(server, "send-keys", "C-\\")
        wait_for("the question", lambda: "Unsaved changes" in pane())
        tmux(server, "send-keys", "n")
        wait_for("the exit", lambda: os.path.exists(status_file)
                 and open(status_file).read().strip() != "")
        status = open(status_file).read().strip()
        if status != "0":
            raise SystemExit("pcscreen edit exited with " + status)
        if open(path).read() != "Typed llo world\n":
            raise SystemExit("the unsaved change reached the file")
    finally:
        subprocess.run(["tmux", "-L", server, "kill-server"], capture_output=True)

    # The recorded session, replayed headless on the file as it was, gives the same file.
    replay = os.path.join(folder, "replay.txt")
    with open(replay, "w") as f:
        f.write("hello world\n")
    result = subprocess.run([pcscreen, "edit", replay, "--script", keys, "--text", "-"],
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit("the replay failed: " + result.stderr)
    if open(replay).read() != "Typed llo world\n":
        raise SystemExit("the replay gave " + repr(open(replay).read()) + "; the script:\n" +
                         open(keys).read())


if __name__ == "__main__":
    main()
