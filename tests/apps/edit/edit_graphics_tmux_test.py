#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""`pcscreen edit --options G` live in tmux panes of the graphics screen's size.

    edit_graphics_tmux_test.py PCSCREEN

In panes of 80 x 25, 80 x 28 and 80 x 53 (the graphics mode's 25, 28 and 53 rows), the
editor's graphics view reaches the terminal as text: capture-pane reads the menu bar, the
file's first line, what is typed, and the status line on the pane's last row. In a text mode
in the common 80 x 24 pane, Shift+Alt+Down brings the status line into view; a 60 x 20 pane
shows a readable part of the screen.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

CASES = [(25, 25), (28, 28), (50, 53)]  # --rows, and the rows of the graphics screen


def tmux(server, *args):
    return subprocess.run(["tmux", "-L", server, *args], check=True, capture_output=True,
                          text=True).stdout


def wait_for(what, predicate, timeout=15.0):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise SystemExit("timed out waiting for " + what)
        time.sleep(0.05)


def run(pcscreen, folder, rows, screen_rows):
    path = os.path.join(folder, "notes%d.txt" % rows)
    with open(path, "w") as f:
        f.write("hello graphics world\n")
    server = "pcscreen_edit_g_%d_%d" % (os.getpid(), rows)
    errors = os.path.join(folder, "stderr%d" % rows)
    command = "%s edit %s --options G --rows %d 2> %s; sleep 60" % (pcscreen, path, rows, errors)
    tmux(server, "-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", str(screen_rows),
         "env", "TERM=xterm-256color", "sh", "-c", command)
    try:
        def lines():
            return tmux(server, "capture-pane", "-p").split("\n")

        wait_for("the menu bar at %d rows" % rows, lambda: "File" in lines()[0])
        wait_for("the file's first line", lambda: any("hello graphics world" in line
                                                       for line in lines()))
        tmux(server, "send-keys", "Typed ")
        wait_for("typed text", lambda: any("Typed hello graphics world" in line
                                           for line in lines()))
        # The status line is the screen's last row, the pane's last.
        wait_for("the status line", lambda: "Modified" in lines()[screen_rows - 1])
    except SystemExit:
        print("\n".join(tmux(server, "capture-pane", "-p").split("\n")), file=sys.stderr)
        if os.path.exists(errors):
            print(open(errors).read(), file=sys.stderr)
        raise
    finally:
        subprocess.run(["tmux", "-L", server, "kill-server"], capture_output=True)


def run_small(pcscreen, folder):
    path = os.path.join(folder, "small.txt")
    with open(path, "w") as f:
        f.write("hello small world\n")
    for cols, rows in [(80, 24), (60, 20)]:
        server = "pcscreen_edit_s_%d_%d" % (os.getpid(), cols)
        command = "%s edit %s; sleep 60" % (pcscreen, path)
        tmux(server, "-f", "/dev/null", "new-session", "-d", "-x", str(cols), "-y", str(rows),
             "env", "TERM=xterm-256color", "sh", "-c", command)
        try:
            def lines():
                return tmux(server, "capture-pane", "-p").split("\n")

            wait_for("the menu bar at %dx%d" % (cols, rows), lambda: "File" in lines()[0])
            wait_for("the file's first line", lambda: any("hello small world" in line
                                                           for line in lines()))
            # The status line (the screen's 25th row) is out of view until the pan key.
            wait_for("the hint to go", lambda: "Shift+Alt" not in "".join(lines()))
            check_status = lambda: "Col" in lines()[rows - 1]
            if cols == 80:
                if check_status():
                    raise SystemExit("the status line showed in a pane of 24 rows before a pan")
                tmux(server, "send-keys", "M-S-Down")
                wait_for("the status line after the pan", check_status)
        except SystemExit:
            print(tmux(server, "capture-pane", "-p"), file=sys.stderr)
            raise
        finally:
            subprocess.run(["tmux", "-L", server, "kill-server"], capture_output=True)


def main():
    pcscreen = os.path.abspath(sys.argv[1])
    folder = tempfile.mkdtemp(prefix="pcscreen_edit_g_tmux_")
    try:
        for rows, screen_rows in CASES:
            run(pcscreen, folder, rows, screen_rows)
        run_small(pcscreen, folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
