// SPDX-License-Identifier: MIT
// pcscreen's terminal encoder against ncurses on the same work, from one application script,
// in one run. Each benchmark is one step of the script; every iteration does the step's work
// on both sides and brings each terminal up to date:
// - pcscreen: the driver's client changes the emulated screen, TerminalEncoder::update makes
//   the bytes and they are written into a pipe;
// - ncurses: the same changes go into its windows (stdscr, a scrolling work window, a popup
//   window), refresh() (wnoutrefresh + doupdate) writes into a pipe, through newterm with
//   TERM=xterm-256color in a UTF-8 locale.
// What is measured is the update alone (the CPU time of the thread around update + write, or
// around the refreshes), and the bytes that reached the pipe. The application's own calls
// are not timed on either side. Goals: at most 0.8x ncurses' bytes on every step and at most
// 0.5x its CPU time per update; the counters bytes_ratio and cpu_ratio give them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/render/cp437.hpp"
#include "frontend/terminal/output/terminal_encoder.hpp"
#include "host/session.hpp"

// Last, and without its macros (clear, scroll, refresh...), which take common names.
#define NCURSES_NOMACROS
#include <ncurses.h>

namespace {

using namespace pcscreen;

constexpr int kCols = 80;
constexpr int kRows = 25;
constexpr const char* kTerm = "xterm-256color";

// The PC's colours as ANSI colour numbers (PC blue is ANSI 4, PC red ANSI 1, ...).
constexpr std::array<short, 16> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

double thread_cpu_ns() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// A pipe the updates are written into, emptied (and counted) between them.
class CountingPipe {
 public:
  CountingPipe() {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    read_fd_ = fds[0];
    write_fd_ = fds[1];
    fcntl(read_fd_, F_SETFL, O_NONBLOCK);
    fcntl(write_fd_, F_SETPIPE_SZ, 1 << 20);
  }
  ~CountingPipe() {
    close(read_fd_);
    close(write_fd_);
  }
  CountingPipe(const CountingPipe&) = delete;
  CountingPipe& operator=(const CountingPipe&) = delete;

  int write_fd() const { return write_fd_; }
  void write_all(const std::string& bytes) const {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t wrote = write(write_fd_, bytes.data() + done, bytes.size() - done);
      if (wrote <= 0) throw std::runtime_error("write");
      done += static_cast<std::size_t>(wrote);
    }
  }
  // The bytes written since the last drain.
  std::size_t drain() const {
    std::size_t total = 0;
    char buffer[65536];
    for (;;) {
      const ssize_t got = read(read_fd_, buffer, sizeof buffer);
      if (got <= 0) break;
      total += static_cast<std::size_t>(got);
    }
    return total;
  }

 private:
  int read_fd_ = -1;
  int write_fd_ = -1;
};

// What the application does, said once for both sides.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual void clear(int fg, int bg) = 0;
  // CP437 text at a place, in one colour pair.
  virtual void text(int col, int row, const std::string& codes, int fg, int bg) = 0;
  // Cells col..col+78 x rows 2..21 move up one row; the freed row is blank.
  virtual void scroll_work_area(int fg, int bg) = 0;
  virtual void cursor(int col, int row) = 0;
  // A window over the screen, framed with double lines, and taken away again.
  virtual void show_popup(int col, int row, int width, int height, int fg, int bg) = 0;
  virtual void hide_popup() = 0;
  // The next update repaints the whole terminal.
  virtual void repaint_all() = 0;
  // Brings the terminal up to date; returns the CPU time of doing so, in nanoseconds.
  virtual double update() = 0;
  // The bytes the terminal was sent since the last call.
  virtual std::size_t sent() = 0;
};

// The work area: rows 2-21, columns 1-78, inside a double-line frame.
constexpr int kWorkCol = 1;
constexpr int kWorkRow = 2;
constexpr int kWorkWidth = 78;
constexpr int kWorkHeight = 20;

// One line of a frame: the left corner or side, `count` fill characters, the right one.
std::string frame_line(std::uint8_t left, std::uint8_t fill, int count, std::uint8_t right) {
  std::string line(1, static_cast<char>(left));
  line.append(static_cast<std::size_t>(count), static_cast<char>(fill));
  line.push_back(static_cast<char>(right));
  return line;
}

std::string padded(std::string text, int width) {
  text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

std::string work_line(int number) {
  static constexpr std::array<const char*, 4> kWords = {
      "the driver keeps a shadow image", "and compares it with a mirror",
      "so only changed cells reach video memory", "while the terminal shows the result"};
  std::string line(" ");
  line.append(std::to_string(number))
      .append(": ")
      .append(kWords[static_cast<std::size_t>(number) % 4])
      .append(", ")
      .append(kWords[static_cast<std::size_t>(number + 1) % 4]);
  return padded(std::move(line), kWorkWidth);
}

// The application's screen: a menu bar, a framed work area of text, a status line.
void draw_application(Screen& s) {
  s.clear(15, 1);
  s.text(0, 0, padded("  File  Edit  Search  View  Options  Help", kCols), 0, 7);
  for (const int col : {2, 8, 14, 22, 28, 37})
    s.text(col, 0, std::string(1, "FESVOH"[0]), 4, 7);
  s.text(0, 1, frame_line(0xC9, 0xCD, 78, 0xBB), 15, 1);
  s.text(33, 1, " NOTES.TXT ", 14, 1);
  for (int row = kWorkRow; row < kWorkRow + kWorkHeight; ++row) {
    s.text(0, row, "\xBA", 15, 1);
    s.text(kWorkCol, row, work_line(row - kWorkRow), 15, 1);
    s.text(79, row, "\xBA", 15, 1);
  }
  s.text(0, 22, frame_line(0xC8, 0xCD, 78, 0xBC), 15, 1);
  s.text(0, 24, padded(" F1 Help  F2 Save  F3 Open  F10 Menu          \xB3 Ln 1, Col 1", kCols), 0,
         3);
  s.cursor(kWorkCol + 1, kWorkRow);
}

// Two screens on which every cell differs from the other's: character and both colours.
void draw_every_cell(Screen& s, int variant) {
  for (int row = 0; row < kRows; ++row) {
    for (int run = 0; run < kCols / 8; ++run) {
      std::string codes;
      for (int col = run * 8; col < run * 8 + 8; ++col) {
        codes.push_back(static_cast<char>(variant == 0 ? 'A' + (row + col) % 26
                                                       : 'a' + (row * 7 + col + 3) % 26));
      }
      const int fg = (run + row + variant) % 15 + 1;
      const int bg = (run + row * 3 + variant) % 8;
      s.text(run * 8, row, codes, fg, bg);
    }
  }
}

// --- pcscreen ---

class PcscreenScreen final : public Screen {
 public:
  explicit PcscreenScreen(const CountingPipe& pipe) : pipe_(pipe), encoder_(caps()) {
    session_.client().init("");
  }
  void clear(int fg, int bg) override {
    session_.client().fill_rect(0, 0, kCols, kRows, ' ', attribute(fg, bg));
  }
  void text(int col, int row, const std::string& codes, int fg, int bg) override {
    session_.client().write_text(u(col), u(row), codes, attribute(fg, bg));
  }
  void scroll_work_area(int fg, int bg) override {
    session_.client().scroll_up(kWorkCol, kWorkRow, kWorkWidth, kWorkHeight, ' ',
                                attribute(fg, bg));
  }
  void cursor(int col, int row) override { session_.client().set_cursor(u(col), u(row)); }
  void show_popup(int col, int row, int width, int height, int fg, int bg) override {
    popup_ = session_.client().save_region(u(col), u(row), u(width), u(height));
    popup_col_ = col;
    popup_row_ = row;
    text(col, row, frame_line(0xC9, 0xCD, width - 2, 0xBB), fg, bg);
    for (int r = row + 1; r < row + height - 1; ++r) {
      text(col, r, frame_line(0xBA, ' ', width - 2, 0xBA), fg, bg);
    }
    text(col, row + height - 1, frame_line(0xC8, 0xCD, width - 2, 0xBC), fg, bg);
    text(col + 3, row + 2, "Save the changes to NOTES.TXT?", fg, bg);
    text(col + 10, row + 6, "[ Yes ]   [ No ]", fg, bg);
  }
  void hide_popup() override {
    session_.client().restore_region(popup_, u(popup_col_), u(popup_row_));
  }
  void repaint_all() override { encoder_.invalidate(); }
  double update() override {
    const double start = thread_cpu_ns();
    const std::string bytes = encoder_.update(session_.machine());
    if (!bytes.empty()) pipe_.write_all(bytes);
    const double elapsed = thread_cpu_ns() - start;
    frames_ += bytes.empty() ? 0 : 1;
    return elapsed;
  }
  // The frames sent, each with the 16 bytes of synchronized output around it.
  long frames() const { return frames_; }
  std::size_t sent() override { return pipe_.drain(); }

 private:
  // The terminal ncurses is told it has: xterm-256color.
  static frontend::terminal::TerminalCaps caps() {
    frontend::terminal::TerminalCaps caps{
        frontend::terminal::colour_depth_from_environment(kTerm, nullptr), false, kCols, kRows};
    caps.repeat_any_character =
        frontend::terminal::repeat_any_character_from_environment(kTerm, nullptr);
    return caps;
  }
  static std::uint16_t u(int value) { return static_cast<std::uint16_t>(value); }
  static std::uint16_t attribute(int fg, int bg) {
    return static_cast<std::uint16_t>((bg << 12) | (fg << 8));
  }

  const CountingPipe& pipe_;
  host::Session session_;
  frontend::terminal::TerminalEncoder encoder_;
  FarPtr popup_;
  long frames_ = 0;
  int popup_col_ = 0;
  int popup_row_ = 0;
};

// --- ncurses ---

class NcursesScreen final : public Screen {
 public:
  explicit NcursesScreen(const CountingPipe& pipe) : pipe_(pipe) {
    std::setlocale(LC_ALL, "C.UTF-8");
    setenv("LINES", std::to_string(kRows).c_str(), 1);
    setenv("COLUMNS", std::to_string(kCols).c_str(), 1);
    output_ = fdopen(dup(pipe.write_fd()), "w");
    input_ = std::fopen("/dev/null", "r");
    screen_ = newterm(kTerm, output_, input_);
    if (screen_ == nullptr) throw std::runtime_error("newterm");
    set_term(screen_);
    start_color();
    // Insert and delete line, and scroll regions, so that ncurses may scroll too.
    idlok(stdscr, TRUE);
    work_ = derwin(stdscr, kWorkHeight, kWorkWidth, kWorkRow, kWorkCol);
    scrollok(work_, TRUE);
    idlok(work_, TRUE);
    refresh();
    pipe_.drain();
  }
  ~NcursesScreen() override {
    if (popup_ != nullptr) delwin(popup_);
    delwin(work_);
    endwin();
    delscreen(screen_);
    std::fclose(output_);
    std::fclose(input_);
  }
  NcursesScreen(const NcursesScreen&) = delete;
  NcursesScreen& operator=(const NcursesScreen&) = delete;

  void clear(int fg, int bg) override {
    wbkgd(stdscr, static_cast<chtype>(COLOR_PAIR(pair(fg, bg))) | ' ');
    werase(stdscr);
  }
  void text(int col, int row, const std::string& codes, int fg, int bg) override {
    put(stdscr, col, row, codes, fg, bg);
  }
  void scroll_work_area(int fg, int bg) override {
    wbkgdset(work_, static_cast<chtype>(COLOR_PAIR(pair(fg, bg))) | ' ');
    wscrl(work_, 1);
  }
  void cursor(int col, int row) override {
    cursor_col_ = col;
    cursor_row_ = row;
    wmove(stdscr, row, col);
  }
  void show_popup(int col, int row, int width, int height, int fg, int bg) override {
    popup_ = newwin(height, width, row, col);
    wbkgd(popup_, static_cast<chtype>(COLOR_PAIR(pair(fg, bg))) | ' ');
    put(popup_, 0, 0, frame_line(0xC9, 0xCD, width - 2, 0xBB), fg, bg);
    for (int r = 1; r < height - 1; ++r) {
      put(popup_, 0, r, frame_line(0xBA, ' ', width - 2, 0xBA), fg, bg);
    }
    put(popup_, 0, height - 1, frame_line(0xC8, 0xCD, width - 2, 0xBC), fg, bg);
    put(popup_, 3, 2, "Save the changes to NOTES.TXT?", fg, bg);
    put(popup_, 10, 6, "[ Yes ]   [ No ]", fg, bg);
  }
  void hide_popup() override {
    delwin(popup_);
    popup_ = nullptr;
    touchwin(stdscr);
  }
  void repaint_all() override { clearok(curscr, TRUE); }
  double update() override {
    const double start = thread_cpu_ns();
    wnoutrefresh(stdscr);
    wnoutrefresh(work_);
    if (popup_ != nullptr) {
      wnoutrefresh(popup_);
    } else {
      wmove(stdscr, cursor_row_, cursor_col_);
      wnoutrefresh(stdscr);
    }
    doupdate();
    return thread_cpu_ns() - start;
  }
  std::size_t sent() override { return pipe_.drain(); }

 private:
  short pair(int fg, int bg) {
    const int number = 1 + fg + 16 * bg;
    if (!initialised_[static_cast<std::size_t>(number)]) {
      init_pair(static_cast<short>(number), kAnsiOfPc[static_cast<std::size_t>(fg)],
                kAnsiOfPc[static_cast<std::size_t>(bg)]);
      initialised_[static_cast<std::size_t>(number)] = true;
    }
    return static_cast<short>(number);
  }
  void put(WINDOW* window, int col, int row, const std::string& codes, int fg, int bg) {
    std::wstring wide;
    for (const char code : codes) {
      wide.push_back(
          static_cast<wchar_t>(frontend::cp437_to_unicode(static_cast<std::uint8_t>(code))));
    }
    wattr_set(window, A_NORMAL, pair(fg, bg), nullptr);
    mvwaddnwstr(window, row, col, wide.c_str(), static_cast<int>(wide.size()));
  }

  const CountingPipe& pipe_;
  FILE* output_ = nullptr;
  FILE* input_ = nullptr;
  SCREEN* screen_ = nullptr;
  WINDOW* work_ = nullptr;
  WINDOW* popup_ = nullptr;
  int cursor_col_ = 0;
  int cursor_row_ = 0;
  std::array<bool, 1 + 16 * 16> initialised_{};
};

// --- the steps ---

// Totals of one side over a benchmark.
struct Tally {
  double cpu_ns = 0;
  double bytes = 0;
  double updates = 0;
};

// Both sides with the application screen drawn and shown.
struct BothSides {
  BothSides() : pcscreen(pipe), ncurses(pipe) {
    for (Screen* s : sides()) {
      draw_application(*s);
      s->update();
      s->sent();
    }
  }
  std::array<Screen*, 2> sides() { return {&pcscreen, &ncurses}; }

  CountingPipe pipe;
  PcscreenScreen pcscreen;
  NcursesScreen ncurses;
};

// One update of one side, counted.
void count_update(Screen& s, Tally& tally) {
  tally.cpu_ns += s.update();
  tally.bytes += static_cast<double>(s.sent());
  tally.updates += 1;
}

void report(benchmark::State& bench, const Tally& ours, const Tally& theirs, long frames) {
  const double our_bytes = ours.bytes / ours.updates;
  const double their_bytes = theirs.bytes / theirs.updates;
  const double our_ns = ours.cpu_ns / ours.updates;
  const double their_ns = theirs.cpu_ns / theirs.updates;
  bench.counters["pcscreen_bytes"] = our_bytes;
  bench.counters["ncurses_bytes"] = their_bytes;
  bench.counters["bytes_ratio"] = their_bytes > 0 ? our_bytes / their_bytes : 0;
  // What a terminal without mode 2026 is sent: the same frames without the 16 bytes round
  // each (TerminalCaps::synchronized_output false).
  const double unsynchronized = (ours.bytes - 16.0 * static_cast<double>(frames)) / ours.updates;
  bench.counters["bytes_ratio_no2026"] = their_bytes > 0 ? unsynchronized / their_bytes : 0;
  bench.counters["pcscreen_ns"] = our_ns;
  bench.counters["ncurses_ns"] = their_ns;
  bench.counters["cpu_ratio"] = their_ns > 0 ? our_ns / their_ns : 0;
}

// Runs a step: `work(screen, iteration)` changes a screen; each side then updates.
template <typename Work>
void run_step(benchmark::State& bench, Work work) {
  BothSides both;
  Tally ours;
  Tally theirs;
  const long frames_before = both.pcscreen.frames();
  long iteration = 0;
  for (auto _ : bench) {
    double elapsed = 0;
    for (int side = 0; side < 2; ++side) {
      Screen& s = *both.sides()[static_cast<std::size_t>(side)];
      Tally& tally = side == 0 ? ours : theirs;
      const double before = tally.cpu_ns;
      work(s, iteration, [&] { count_update(s, tally); });
      if (side == 0) elapsed = tally.cpu_ns - before;
    }
    bench.SetIterationTime(elapsed / 1e9);
    ++iteration;
  }
  report(bench, ours, theirs, both.pcscreen.frames() - frames_before);
}

void BM_FullDraw(benchmark::State& bench) {
  run_step(bench, [](Screen& s, long, auto update) {
    s.repaint_all();
    update();
  });
}

void BM_OneCell(benchmark::State& bench) {
  run_step(bench, [](Screen& s, long i, auto update) {
    s.text(40, 12, i % 2 == 0 ? "#" : "*", 14, 1);
    update();
  });
}

void BM_OneLine(benchmark::State& bench) {
  run_step(bench, [](Screen& s, long i, auto update) {
    std::string line;
    for (int col = 0; col < kCols; ++col) {
      line.push_back(static_cast<char>((i % 2 == 0 ? 'A' : 'a') + col % 26));
    }
    s.text(0, 12, line, 15, 1);
    update();
  });
}

void BM_ScrollWorkArea(benchmark::State& bench) {
  run_step(bench, [](Screen& s, long i, auto update) {
    s.scroll_work_area(15, 1);
    s.text(kWorkCol, kWorkRow + kWorkHeight - 1, work_line(static_cast<int>(i) + kWorkHeight), 15,
           1);
    update();
  });
}

void BM_PopupShowAndHide(benchmark::State& bench) {
  run_step(bench, [](Screen& s, long, auto update) {
    s.show_popup(20, 7, 40, 10, 15, 3);
    update();
    s.hide_popup();
    update();
  });
}

void BM_TypeHundredCharacters(benchmark::State& bench) {
  run_step(bench, [](Screen& s, long, auto update) {
    const std::string typed =
        "The quick brown fox jumps over the lazy dog; pack my box with five dozen liquor jugs, ok?";
    for (int i = 0; i < 100; ++i) {
      const int col = kWorkCol + 1 + i % 70;
      const int row = kWorkRow + 5 + i / 70;
      s.text(col, row, std::string(1, typed[static_cast<std::size_t>(i) % typed.size()]), 15, 1);
      s.cursor(col + 1, row);
      update();
    }
    // Back to the lines as they were, for the next round (one update more on each side).
    s.text(kWorkCol, kWorkRow + 5, work_line(5), 15, 1);
    s.text(kWorkCol, kWorkRow + 6, work_line(6), 15, 1);
    s.cursor(kWorkCol + 1, kWorkRow);
    update();
  });
}

void BM_EveryCell(benchmark::State& bench) {
  run_step(bench, [](Screen& s, long i, auto update) {
    draw_every_cell(s, static_cast<int>(i % 2));
    update();
  });
}

BENCHMARK(BM_FullDraw)->UseManualTime()->Iterations(2000);
BENCHMARK(BM_OneCell)->UseManualTime()->Iterations(20000);
BENCHMARK(BM_OneLine)->UseManualTime()->Iterations(5000);
BENCHMARK(BM_ScrollWorkArea)->UseManualTime()->Iterations(2000);
BENCHMARK(BM_PopupShowAndHide)->UseManualTime()->Iterations(2000);
BENCHMARK(BM_TypeHundredCharacters)->UseManualTime()->Iterations(100);
BENCHMARK(BM_EveryCell)->UseManualTime()->Iterations(500);

}  // namespace
