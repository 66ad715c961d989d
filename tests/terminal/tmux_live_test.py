#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""End-to-end tests of `pcscreen run keys` in a real terminal: tmux.

Each test starts its own tmux server with a fixed size and TERM, types with send-keys, reads
the pane with capture-pane -e and compares it, cell for cell and colours included, with the
emulated screen that `--dump-screen` writes after every frame. Run one test by name:

    tmux_live_test.py PCSCREEN TEST_NAME
"""

import os
import re
import signal
import subprocess
import sys
import tempfile
import time

PCSCREEN = None


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, predicate, timeout=30.0):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.05)


# --- the emulated screen ------------------------------------------------------------------

def read_dump(path):
    """The dump as (cols, rows, cells); each cell (character, fg, bg)."""
    try:
        with open(path, encoding="ascii") as f:
            lines = f.read().splitlines()
    except FileNotFoundError:
        return None
    if not lines or lines[0] == "graphics":
        return None
    cols, rows = (int(v) for v in lines[0].split())
    cells = []
    for line in lines[1:1 + rows]:
        row = []
        for field in line.split(" "):
            parts = field.split("/")
            row.append((chr(int(parts[0], 16)), parts[1], parts[2]))
        cells.append(row)
    return cols, rows, cells


# --- the terminal's screen ----------------------------------------------------------------

SGR = re.compile(r"\x1b\[([0-9;:]*)m")
ANSI16 = ["000000", "aa0000", "00aa00", "aa5500", "0000aa", "aa00aa", "00aaaa", "aaaaaa",
          "555555", "ff5555", "55ff55", "ffff55", "5555ff", "ff55ff", "55ffff", "ffffff"]


def colour_256(n):
    if n < 16:
        return ANSI16[n]
    if n < 232:
        n -= 16
        steps = [0, 95, 135, 175, 215, 255]
        return "%02x%02x%02x" % (steps[n // 36], steps[(n // 6) % 6], steps[n % 6])
    v = 8 + (n - 232) * 10
    return "%02x%02x%02x" % (v, v, v)


def parse_capture(text, cols):
    """capture-pane -e -p -N output as rows of (character, fg, bg); None for default colours."""
    rows = []
    fg = bg = None
    reverse = False
    for line in text.split("\n"):
        row = []
        pos = 0
        while pos < len(line):
            m = SGR.match(line, pos)
            if m:
                params = [int(p) if p else 0 for p in re.split("[;:]", m.group(1))] or [0]
                i = 0
                while i < len(params):
                    p = params[i]
                    if p == 0:
                        fg = bg = None
                        reverse = False
                    elif p == 7:
                        reverse = True
                    elif p == 27:
                        reverse = False
                    elif 30 <= p <= 37:
                        fg = ANSI16[p - 30]
                    elif 90 <= p <= 97:
                        fg = ANSI16[p - 90 + 8]
                    elif 40 <= p <= 47:
                        bg = ANSI16[p - 40]
                    elif 100 <= p <= 107:
                        bg = ANSI16[p - 100 + 8]
                    elif p == 39:
                        fg = None
                    elif p == 49:
                        bg = None
                    elif p in (38, 48):
                        if params[i + 1] == 2:
                            value = "%02x%02x%02x" % tuple(params[i + 2:i + 5])
                            i += 4
                        else:
                            value = colour_256(params[i + 2])
                            i += 2
                        if p == 38:
                            fg = value
                        else:
                            bg = value
                    i += 1
                pos = m.end()
                continue
            if line[pos] == "\x1b":  # another sequence: skip it
                end = re.compile(r"\x1b[\[\]()][0-9;?]*[ -/]*[@-~]").match(line, pos)
                pos = end.end() if end else pos + 1
                continue
            shown_fg, shown_bg = (bg, fg) if reverse else (fg, bg)
            row.append((line[pos], shown_fg, shown_bg))
            pos += 1
        # capture-pane leaves out the cells that only an erase wrote (the encoder erases runs of
        # blanks to the end of a row, and clears the screen): they are marked with the
        # background of the row's last written cell, which an erase to its end would have used.
        last_bg = row[-1][2] if row else None
        while len(row) < cols:
            row.append((" ", None, (CLEARED, last_bg)))
        rows.append(row)
    return rows


CLEARED = "cleared"


def commonest_background(cells):
    counts = {}
    for row in cells:
        for _, _, bg in row:
            counts[bg] = counts.get(bg, 0) + 1
    return max(counts, key=counts.get)


def same_cell(emulated, shown, clear_background):
    char, fg, bg = emulated
    shown_char, shown_fg, shown_bg = shown
    if isinstance(shown_bg, tuple):
        # An erased blank: either erased to the end of its row in the background of the row's
        # last written cell, or left by the clear in the screen's commonest background.
        return char in (" ", "\u00a0") and bg in (shown_bg[1], clear_background)
    # A blank shows no foreground: only its background can be compared.
    if char in (" ", "\u00a0") and shown_char in (" ", "\u00a0"):
        return (shown_bg or "000000") == bg
    return shown_char == char and shown_fg == fg and (shown_bg or "000000") == bg


# --- a tmux server for one test -----------------------------------------------------------

class Tmux:
    def __init__(self, cols=80, rows=25, term="xterm-256color", colorterm="truecolor",
                 extra_args=(), interactive_shell=False):
        self.dir = tempfile.mkdtemp(prefix="pcscreen-tmux-")
        self.socket = os.path.join(self.dir, "socket")
        self.dump = os.path.join(self.dir, "screen.dump")
        self.status = os.path.join(self.dir, "status")
        self.stty = os.path.join(self.dir, "stty")
        self.command = [PCSCREEN, "run", "keys", "--dump-screen", self.dump] + list(extra_args)
        env = "env TERM=%s COLORTERM=%s " % (term, colorterm)
        quoted = " ".join("'%s'" % a for a in self.command)
        if interactive_shell:
            shell = "env PS1='$ ' TERM=%s bash --norc --noprofile -i" % term
        else:
            shell = ("sh -c \"%s%s; echo \\$? > '%s'; stty -a > '%s'; sleep 600\"" %
                     (env, quoted, self.status, self.stty))
        self.run_command = env + quoted
        self.tmux("new-session", "-d", "-x", str(cols), "-y", str(rows), shell)
        self.tmux("set-option", "-g", "status", "off")

    def tmux(self, *args):
        return subprocess.run(["tmux", "-S", self.socket, "-f", "/dev/null"] + list(args),
                              check=True, capture_output=True, text=True).stdout

    def close(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True)

    def keys(self, *keys):
        self.tmux("send-keys", "-t", "0", *keys)

    def literal(self, text):
        self.tmux("send-keys", "-t", "0", "-l", text)

    def capture(self):
        return self.tmux("capture-pane", "-t", "0", "-e", "-p", "-N")

    def plain(self):
        return self.tmux("capture-pane", "-t", "0", "-p")

    def pane(self, fmt):
        return self.tmux("display-message", "-t", "0", "-p", fmt).strip()

    def resize(self, cols, rows):
        self.tmux("resize-window", "-t", "0", "-x", str(cols), "-y", str(rows))

    def pcscreen_pid(self):
        out = subprocess.run(["pgrep", "-f", "--newest", self.dump], capture_output=True,
                             text=True).stdout.split()
        return int(out[0]) if out else None

    def exit_status(self, timeout=30.0):
        def read():
            try:
                with open(self.status) as f:
                    text = f.read().strip()
                return text or None
            except FileNotFoundError:
                return None
        return int(wait_for("pcscreen to end", read, timeout))

    def started(self):
        wait_for("the first frame", lambda: read_dump(self.dump) is not None)
        wait_for("the keys screen", lambda: "key and mouse tester" in self.plain())

    def settled_compare(self, cols=None, rows=None, timeout=30.0):
        """Waits until the pane shows the emulated screen (its top left cols x rows)."""
        last = [None]

        def matches():
            dump = read_dump(self.dump)
            if dump is None:
                return False
            dcols, drows, cells = dump
            clear_background = commonest_background(cells)
            c = min(cols or dcols, dcols)
            r = min(rows or drows, drows)
            shown = parse_capture(self.capture(), c)
            for y in range(r):
                for x in range(c):
                    if y >= len(shown) or x >= len(shown[y]) or not same_cell(cells[y][x],
                                                                            shown[y][x],
                                                                            clear_background):
                        last[0] = (x, y, cells[y][x], shown[y][x] if y < len(shown) and
                                   x < len(shown[y]) else None)
                        return False
            return True

        try:
            wait_for("the terminal to show the emulated screen", matches, timeout)
        except Failure:
            raise Failure("cell %d,%d differs: emulated %r, terminal %r" % last[0])

    def assert_restored(self):
        """The pane is back on its main screen, cursor shown, mouse off, and cooked mode."""
        wait_for("the main screen", lambda: self.pane("#{alternate_on}") == "0")
        check(self.pane("#{cursor_flag}") == "1", "the cursor is still hidden")
        for flag in ("mouse_any_flag", "mouse_button_flag", "mouse_standard_flag",
                     "mouse_sgr_flag"):
            check(self.pane("#{%s}" % flag) == "0", flag + " is still on")
        with open(self.stty) as f:
            settings = f.read().split()
        for wanted in ("icanon", "echo", "isig", "icrnl", "opost"):
            check(wanted in settings, "the terminal is left without " + wanted)


# --- the tests ----------------------------------------------------------------------------

def test_typing_shows_the_emulated_screen_cell_for_cell():
    t = Tmux()
    try:
        t.started()
        t.settled_compare()
        t.literal("abc")
        t.keys("F10", "C-Left", "C-Right", "M-a")
        wait_for("the keys in the list", lambda: "Alt+A" in t.plain())
        t.settled_compare()
        text = t.plain()
        for expected in ("1Eh   61h  'a'   0061h", "44h   00h  ' '   0122h   F10",
                         "010Fh   Ctrl+Left", "0110h   Ctrl+Right", "1Eh   00h  ' '   0241h"):
            check(expected in text, "the list lacks " + expected)
        # Ctrl+C and Ctrl+Break (Ctrl+\) reach the driver's break handling, not the key list.
        t.keys("C-c")
        wait_for("the break", lambda: "seen 1 time" in t.plain())
        t.keys("C-\\")
        wait_for("the second break", lambda: "seen 2 times" in t.plain())
        # A mouse click, sent as the SGR report a terminal sends: column 30, row 9 (1-based).
        t.literal("\x1b[<0;30;9M")
        wait_for("the press", lambda: "column 29   row 8   buttons LEFT" in t.plain())
        t.settled_compare()
        t.literal("\x1b[<0;30;9m")
        wait_for("the release", lambda: "buttons left" in t.plain())
        t.keys("M-x")
        check(t.exit_status() == 0, "Alt+X does not end the run with status 0")
        t.assert_restored()
    finally:
        t.close()


def test_sixteen_colours_show_the_same_screen():
    t = Tmux(term="linux", colorterm="")
    try:
        t.started()
        t.literal("xyz")
        wait_for("the keys", lambda: "'z'" in t.plain())
        t.settled_compare()
        t.keys("M-x")
        check(t.exit_status() == 0, "no clean exit")
    finally:
        t.close()


def test_256_colours_show_the_same_screen():
    t = Tmux(term="xterm-256color", colorterm="")
    try:
        t.started()
        t.literal("xyz")
        wait_for("the keys", lambda: "'z'" in t.plain())
        t.settled_compare()
        t.keys("M-x")
        check(t.exit_status() == 0, "no clean exit")
    finally:
        t.close()


def adapter_test(adapter, rows="25", size=(80, 25)):
    def run():
        t = Tmux(cols=size[0], rows=size[1], extra_args=["--adapter", adapter, "--rows", rows])
        try:
            t.started()
            t.literal("m")
            t.keys("F1")
            wait_for("the keys", lambda: "F1" in t.plain())
            t.settled_compare()
            t.keys("M-x")
            check(t.exit_status() == 0, "no clean exit")
        finally:
            t.close()
    return run


def test_resize_shows_what_fits_and_repaints():
    t = Tmux()
    try:
        t.started()
        t.resize(60, 20)
        # The hint sits in the view's top right corner for two seconds, then goes.
        wait_for("the hint", lambda: "Shift+Alt+arrows pan" in t.plain().splitlines()[0])
        wait_for("the hint to go", lambda: "Shift+Alt+arrows" not in t.plain())
        t.settled_compare(cols=60, rows=20)
        t.literal("q")
        wait_for("the key", lambda: "'q'" in t.plain())
        t.settled_compare(cols=60, rows=20)
        t.resize(100, 30)
        t.settled_compare()
        t.keys("M-x")
        check(t.exit_status() == 0, "no clean exit")
        t.assert_restored()
    finally:
        t.close()


def signal_test(signal_number):
    def run():
        t = Tmux()
        try:
            t.started()
            pid = wait_for("the process", t.pcscreen_pid)
            os.kill(pid, signal_number)
            status = t.exit_status()
            check(status == 128 + signal_number,
                  "ended with %d, not by signal %d" % (status, signal_number))
            t.assert_restored()
        finally:
            t.close()
    return run


def test_ctrl_z_suspends_with_the_terminal_restored_and_fg_repaints():
    t = Tmux(interactive_shell=True)
    try:
        wait_for("the shell", lambda: "$" in t.plain())
        t.literal(t.run_command)
        t.keys("Enter")
        t.started()
        t.literal("k")
        wait_for("the key", lambda: "'k'" in t.plain())
        t.keys("C-z")
        wait_for("the shell's stopped notice", lambda: "Stopped" in t.plain())
        wait_for("the main screen", lambda: t.pane("#{alternate_on}") == "0")
        check(t.pane("#{mouse_any_flag}") == "0", "mouse reporting is still on while stopped")
        check(t.pane("#{cursor_flag}") == "1", "the cursor is hidden while stopped")
        t.literal("fg")
        t.keys("Enter")
        wait_for("the alternate screen", lambda: t.pane("#{alternate_on}") == "1")
        wait_for("the repaint", lambda: "'k'" in t.plain())
        t.settled_compare()
        t.keys("M-x")
        wait_for("the shell", lambda: t.pane("#{alternate_on}") == "0")
    finally:
        t.close()


def test_ctrl_z_that_cannot_stop_shows_a_note_for_a_while():
    # Run by sh -c, pcscreen's process group is orphaned: no shell could continue it.
    t = Tmux()
    try:
        t.started()
        t.settled_compare()
        t.keys("C-z")
        wait_for("the note", lambda: "Ctrl+Z cannot stop" in t.plain(), timeout=10)
        # The note's row shows the PC's screen again once the note has had its time.
        wait_for("the note to go", lambda: "Ctrl+Z cannot stop" not in t.plain(), timeout=10)
        t.settled_compare()
        t.keys("M-x")
        check(t.exit_status() == 0, "no clean exit")
    finally:
        t.close()


def test_without_a_terminal_it_fails_with_one_line_and_status_2():
    result = subprocess.run([PCSCREEN, "run", "keys"], stdin=subprocess.DEVNULL,
                            capture_output=True, text=True)
    check(result.returncode == 2, "status %d, not 2" % result.returncode)
    check(result.stderr.count("\n") == 1 and "terminal" in result.stderr,
          "message: %r" % result.stderr)
    check(result.stdout == "", "something was written to standard output")


def test_record_writes_an_asciicast():
    import json
    with tempfile.TemporaryDirectory() as d:
        cast = os.path.join(d, "run.cast")
        t = Tmux(extra_args=["--record", cast])
        try:
            t.started()
            t.literal("r")
            wait_for("the key", lambda: "'r'" in t.plain())
            t.keys("M-x")
            check(t.exit_status() == 0, "no clean exit")
        finally:
            t.close()
        with open(cast, encoding="utf-8") as f:
            lines = f.read().splitlines()
        header = json.loads(lines[0])
        check(header["version"] == 2 and header["width"] == 80 and header["height"] == 25,
              "header %r" % header)
        events = [json.loads(line) for line in lines[1:]]
        check(all(e[1] in ("o", "r") for e in events), "unknown event kinds")
        times = [e[0] for e in events]
        check(times == sorted(times), "the times go backwards")
        sent = "".join(e[2] for e in events if e[1] == "o")
        check("\x1b[?1049h" in sent and "\x1b[?1049l" in sent,
              "the recording lacks the switch to the alternate screen and back")
        check("key and mouse tester" in sent, "the recording lacks the screen's text")


def bell_test(quiet):
    def run():
        import json
        with tempfile.TemporaryDirectory() as d:
            cast = os.path.join(d, "run.cast")
            t = Tmux(extra_args=["--record", cast] + (["--quiet"] if quiet else []))
            try:
                t.started()
                # Shift+F1 has no KeyCode: the tester beeps through the driver's FN_BEEP.
                t.keys("S-F1")
                wait_for("the key", lambda: "none" in t.plain())
                t.keys("M-x")
                check(t.exit_status() == 0, "no clean exit")
            finally:
                t.close()
            with open(cast, encoding="utf-8") as f:
                sent = "".join(e[2] for e in map(json.loads, f.read().splitlines()[1:])
                               if e[1] == "o")
            bells = sent.count("\x07")
            check(bells == (0 if quiet else 1), "%d bells sent" % bells)
    return run


def test_save_keys_writes_a_key_script():
    with tempfile.TemporaryDirectory() as d:
        script = os.path.join(d, "keys.txt")
        t = Tmux(extra_args=["--save-keys", script])
        try:
            t.started()
            t.literal("hi")
            wait_for("the keys", lambda: "'i'" in t.plain())
            time.sleep(0.3)
            t.keys("F10")
            wait_for("F10", lambda: "F10" in t.plain())
            t.keys("M-x")
            check(t.exit_status() == 0, "no clean exit")
        finally:
            t.close()
        with open(script, encoding="utf-8") as f:
            lines = [l for l in f.read().splitlines() if not l.startswith("#")]
        events = [l.lower() for l in lines if not l.startswith("pause ")]
        check(events == ["text hi", "key f10", "key alt+x"] or
              events == ["text h", "text i", "key f10", "key alt+x"], "events %r" % events)
        pauses = [int(l.split()[1]) for l in lines if l.startswith("pause ")]
        check(pauses and all(p > 0 for p in pauses), "no pauses between the keys: %r" % lines)


TESTS = {
    "typing_shows_the_emulated_screen_cell_for_cell":
        test_typing_shows_the_emulated_screen_cell_for_cell,
    "sixteen_colours_show_the_same_screen": test_sixteen_colours_show_the_same_screen,
    "256_colours_show_the_same_screen": test_256_colours_show_the_same_screen,
    "mda_screen_shows_cell_for_cell": adapter_test("mda"),
    "cga_screen_shows_cell_for_cell": adapter_test("cga"),
    "vga_50_rows_show_cell_for_cell": adapter_test("vga", "50", (80, 50)),
    "resize_shows_what_fits_and_repaints": test_resize_shows_what_fits_and_repaints,
    "sigterm_restores_the_terminal": signal_test(signal.SIGTERM),
    "sigint_restores_the_terminal": signal_test(signal.SIGINT),
    "sighup_restores_the_terminal": signal_test(signal.SIGHUP),
    "sigquit_restores_the_terminal": signal_test(signal.SIGQUIT),
    "sigabrt_restores_the_terminal": signal_test(signal.SIGABRT),
    "sigsegv_restores_the_terminal": signal_test(signal.SIGSEGV),
    "ctrl_z_suspends_with_the_terminal_restored_and_fg_repaints":
        test_ctrl_z_suspends_with_the_terminal_restored_and_fg_repaints,
    "ctrl_z_that_cannot_stop_shows_a_note_for_a_while":
        test_ctrl_z_that_cannot_stop_shows_a_note_for_a_while,
    "without_a_terminal_it_fails_with_one_line_and_status_2":
        test_without_a_terminal_it_fails_with_one_line_and_status_2,
    "record_writes_an_asciicast": test_record_writes_an_asciicast,
    "save_keys_writes_a_key_script": test_save_keys_writes_a_key_script,
    "the_beep_rings_the_bell": bell_test(quiet=False),
    "quiet_silences_the_bell": bell_test(quiet=True),
}


def main():
    global PCSCREEN
    if len(sys.argv) == 2 and sys.argv[1] == "--list":
        print("\n".join(TESTS))
        return 0
    PCSCREEN = os.path.abspath(sys.argv[1])
    names = sys.argv[2:] or list(TESTS)
    failed = 0
    for name in names:
        try:
            TESTS[name]()
            print("ok", name)
        except Failure as error:
            failed += 1
            print("FAILED", name + ":", error)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
