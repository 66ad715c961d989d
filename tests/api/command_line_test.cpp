// SPDX-License-Identifier: MIT
// The ready-made main's command line, one option a row, as a ported program's user types it:
// what the program then finds on its PC, what it reads as input, what is written afterwards,
// the exit status; and, in a real pseudo-terminal, what --headless and --quiet change there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "pcscreen/pcscreen.h"

namespace {

// What the program found when it ran.
struct Seen {
  // Stays false when pcscreen_main turns the command line down before it calls probe, which is how
  // the rows for refused options and --help tell that nothing ran.
  bool ran = false;
  int type = -1;
  int rows = -1;
  bool mouse = false;
  // Counts the reads that succeeded, so it stays 0 when the input is used up before the first key.
  int keys_read = 0;
  uint16_t key = 0;
};

// Starts the driver with the mouse, looks at the PC, draws, beeps, reads one key and ends
// with status 5; a run whose input is used up ends at the key read.
int probe(pcscreen_session* s, void* user) {
  Seen& seen = *static_cast<Seen*>(user);
  seen.ran = true;
  // Statuses 90 to 92 tell which call failed: the start, the screen query or the key read. They
  // differ from the 0, 2 and 5 that the tables expect, so a failing row points at the step.
  if (pcscreen_init(s, "M") != PCSCREEN_OK) return 90;
  pcscreen_screen_info info{};
  if (pcscreen_get_screen_info(s, nullptr, &info) != PCSCREEN_OK) return 91;
  seen.type = info.type;
  seen.rows = info.rows;
  pcscreen_mouse_state_record mouse{};
  // A refusal here is an answer and not an error: starting with "M" succeeds on a PC without a
  // mouse too, and this call then tells whether there is one.
  seen.mouse = pcscreen_mouse_state(s, &mouse) == PCSCREEN_OK;
  const char text[] = "probe ready";
  // The size leaves out the terminating zero: 12 bytes less 1 is 11 characters. The text must be
  // drawn before the key is read, because run_in_terminal types its key when it sees these words.
  pcscreen_write_text(s, 0, 0, text, sizeof text - 1, 0x1E00);
  pcscreen_beep(s);
  uint16_t key = 0;
  // With no input left a headless run ends inside this call and its exit status is 0, so neither
  // the 92 nor the lines below are reached.
  if (pcscreen_get_key(s, &key) != PCSCREEN_OK) return 92;
  seen.key = key;
  ++seen.keys_read;
  return 5;
}

// A file that cannot be opened gives an empty string, so a missing output shows up as a failed
// comparison in the caller. Binary mode keeps the bytes of a picture as they are.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A temporary folder that lives as long as the object. The test's name and the process id keep
// tests running side by side apart.
class Folder {
 public:
  Folder()
      : path_(std::filesystem::temp_directory_path() /
              ("pcscreen_command_line_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    // The name of a parameterised test holds a slash, as in "OptionHasItsEffect/KeysAreTheInput",
    // so the path can be two levels deep and both have to be made.
    std::filesystem::create_directories(path_);
  }
  ~Folder() {
    // The overload that takes an error code does not throw for a failed removal; an exception
    // leaving a destructor would end the whole test program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string file(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// The key code a program reads for a key pressed by name, and the display type of a profile.
uint16_t code_of_key(const char* name) {
  // The expected code comes from a session of its own, by pressing the key and reading it back, so
  // the tables need no key numbers. The press comes first, so that the read finds a key waiting.
  pcscreen_session* s = nullptr;
  EXPECT_EQ(pcscreen_create(nullptr, &s), PCSCREEN_OK);
  EXPECT_EQ(pcscreen_init(s, ""), PCSCREEN_OK);
  EXPECT_EQ(pcscreen_press_key(s, name), PCSCREEN_OK);
  uint16_t key = 0;
  EXPECT_EQ(pcscreen_get_key(s, &key), PCSCREEN_OK);
  pcscreen_destroy(s);
  return key;
}

// Gets the expected display type by starting the driver on that adapter and asking it, as probe
// does, so both sides of a comparison come from the same query.
int type_of_adapter(int adapter) {
  pcscreen_profile profile{};
  profile.adapter = adapter;
  pcscreen_session* s = nullptr;
  EXPECT_EQ(pcscreen_create(&profile, &s), PCSCREEN_OK);
  EXPECT_EQ(pcscreen_init(s, ""), PCSCREEN_OK);
  pcscreen_screen_info info{};
  EXPECT_EQ(pcscreen_get_screen_info(s, nullptr, &info), PCSCREEN_OK);
  pcscreen_destroy(s);
  return info.type;
}

// Takes the words by value because argv needs pointers to characters that may be changed, and
// these point into this copy, which lives until pcscreen_main returns.
int run_main(std::vector<std::string> words, Seen& seen) {
  // The program's name has to go in before the pointers are taken, since inserting moves the
  // strings.
  words.insert(words.begin(), "probe");
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  // argv ends with a null pointer that argc does not count: "--rows 43" gives an argc of 3 and
  // four entries.
  argv.push_back(nullptr);
  return pcscreen_main(static_cast<int>(words.size()), argv.data(), nullptr, probe, &seen);
}

struct OptionCase {
  const char* name;
  std::vector<std::string> words;  // "@" stands for a file in the test's folder
  int exit_status;
  std::function<void(const Seen&, const std::string& file)> check;
};

// GoogleTest finds this by argument type and prints a failing row by its name instead of its raw
// bytes.
void PrintTo(const OptionCase& c, std::ostream* os) {
  *os << c.name;
}

// The exit status tells how a row ended: 5 is probe's own return after a key, 0 a run that ended
// for want of input or the help, and 2 a command line that was refused.
const OptionCase kOptions[] = {
    {"NoOptionsRunsHeadlessWithoutInput",
     {},
     0,
     [](const Seen& seen, const std::string&) {
       EXPECT_TRUE(seen.ran);
       EXPECT_EQ(seen.keys_read, 0);
       EXPECT_EQ(seen.rows, 25);
       EXPECT_FALSE(seen.mouse);
       EXPECT_EQ(seen.type, type_of_adapter(PCSCREEN_ADAPTER_VGA));
     }},
    {"AdapterChoosesThePc",
     {"--adapter", "ega-mono"},
     0,
     [](const Seen& seen, const std::string&) {
       EXPECT_EQ(seen.type, type_of_adapter(PCSCREEN_ADAPTER_EGA_MONO));
     }},
    {"RowsChoosesTheTextMode",
     {"--rows", "43"},
     0,
     [](const Seen& seen, const std::string&) { EXPECT_EQ(seen.rows, 43); }},
    {"MouseGivesAMouse",
     {"--mouse"},
     0,
     [](const Seen& seen, const std::string&) { EXPECT_TRUE(seen.mouse); }},
    {"HeadlessRunsWithoutInput",
     {"--headless"},
     0,
     [](const Seen& seen, const std::string&) {
       EXPECT_TRUE(seen.ran);
       EXPECT_EQ(seen.keys_read, 0);
     }},
    {"KeysAreTheInput",
     {"--keys", "Esc F1"},
     5,
     [](const Seen& seen, const std::string&) {
       // Two keys are given and probe reads one; the F1 left over does not change the exit status.
       EXPECT_EQ(seen.keys_read, 1);
       EXPECT_EQ(seen.key, code_of_key("Esc"));
     }},
    {"ScriptIsTheInput",
     {"--script", "@"},
     5,
     [](const Seen& seen, const std::string&) { EXPECT_EQ(seen.key, code_of_key("F3")); }},
    {"TextWritesTheLastScreen",
     {"--text", "@"},
     0,
     [](const Seen&, const std::string& file) {
       // Searching backwards from position 0 can match only at the start, so this tests that the
       // file begins with the text. The line break right after it shows that the blanks up to
       // column 80 are not written.
       EXPECT_EQ(read_file(file).rfind("probe ready\n", 0), 0u) << read_file(file);
     }},
    {"AnsiWritesItInColour",
     {"--ansi", "@"},
     0,
     [](const Seen&, const std::string& file) {
       const std::string text = read_file(file);
       EXPECT_NE(text.find("probe ready"), std::string::npos) << text;
       EXPECT_NE(text.find("\x1b["), std::string::npos) << text;
     }},
    {"PngWritesAPicture",
     {"--png", "@"},
     0,
     [](const Seen&, const std::string& file) {
       // These are the eight bytes that open every PNG file. On an empty file substr gives an
       // empty string, so the comparison fails without throwing.
       EXPECT_EQ(read_file(file).substr(0, 8), "\x89PNG\r\n\x1a\n");
     }},
    {"HelpRunsNothing",
     {"--help"},
     0,
     [](const Seen& seen, const std::string&) { EXPECT_FALSE(seen.ran); }},
    {"AnUnknownOptionIsRefused",
     {"--colour"},
     2,
     [](const Seen& seen, const std::string&) { EXPECT_FALSE(seen.ran); }},
    {"AValueMissingIsRefused",
     {"--rows"},
     2,
     [](const Seen& seen, const std::string&) { EXPECT_FALSE(seen.ran); }},
    {"RowsNotANumberAreRefused",
     {"--rows", "many"},
     2,
     [](const Seen& seen, const std::string&) { EXPECT_FALSE(seen.ran); }},
    {"RowsTheAdapterLacksAreRefused",
     {"--adapter", "cga", "--rows", "43"},
     2,
     [](const Seen& seen, const std::string&) { EXPECT_FALSE(seen.ran); }},
    {"AnUnknownAdapterIsRefused",
     {"--adapter", "tv"},
     2,
     [](const Seen& seen, const std::string&) { EXPECT_FALSE(seen.ran); }},
    {"ScaleBelowOneIsRefused",
     {"--scale", "0"},
     2,
     [](const Seen& seen, const std::string&) { EXPECT_FALSE(seen.ran); }},
    {"ScaleAboveEightIsRefused",
     {"--scale", "9"},
     2,
     [](const Seen& seen, const std::string&) { EXPECT_FALSE(seen.ran); }},
    {"ScaleOfEightIsTaken",
     {"--scale", "8"},
     0,
     [](const Seen& seen, const std::string&) { EXPECT_TRUE(seen.ran); }},
    {"KeysAndScriptExcludeEachOther",
     {"--keys", "Esc", "--script", "@"},
     2,
     [](const Seen& seen, const std::string&) { EXPECT_FALSE(seen.ran); }},
    {"WindowTakesNoKeys",
     {"--window", "--keys", "Esc"},
     2,
     [](const Seen& seen, const std::string&) { EXPECT_FALSE(seen.ran); }},
    {"WindowTakesNoHeadless",
     {"--window", "--headless"},
     2,
     [](const Seen& seen, const std::string&) { EXPECT_FALSE(seen.ran); }},
    {"AScriptThatCannotBeReadIsRefused",
     {"--script", "@/missing"},
     2,
     [](const Seen& seen, const std::string&) { EXPECT_FALSE(seen.ran); }},
};

class CommandLine : public ::testing::TestWithParam<OptionCase> {};

TEST_P(CommandLine, OptionHasItsEffect) {
  const OptionCase& c = GetParam();
  const Folder folder;
  const std::string file = folder.file("file");
  // The file exists before the run for the rows that read it as a script; the rows that write a
  // screen replace it. The temporary stream closes at the end of this statement, so the script is
  // on disk before the run.
  std::ofstream(file) << "key F3\n";
  std::vector<std::string> words = c.words;
  for (std::string& word : words) {
    // What follows the "@" is kept: "@/missing" becomes a path below an ordinary file, which
    // cannot be opened.
    if (word[0] == '@') word = file + word.substr(1);
  }
  Seen seen;
  // Standard output is not a terminal here, so every run is headless unless it asks for a
  // window.
  EXPECT_EQ(run_main(words, seen), c.exit_status);
  c.check(seen, file);
}

INSTANTIATE_TEST_SUITE_P(Options, CommandLine, ::testing::ValuesIn(kOptions),
                         [](const ::testing::TestParamInfo<OptionCase>& param) {
                           // GoogleTest takes only letters, digits and underscores here, and each
                           // name once, so a new row needs a name of that kind.
                           return std::string(param.param.name);
                         });

// --- what it says ---

// The main's run with its standard error caught in a file.
std::pair<int, std::string> run_main_telling(std::vector<std::string> words,
                                             const pcscreen_profile* profile) {
  words.insert(words.begin(), "probe");
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  const Folder folder;
  const std::string path = folder.file("stderr");
  // Text still buffered belongs to the old standard error and must leave before descriptor 2 is
  // turned to the file.
  std::fflush(stderr);
  // Keeps the real standard error open under another number, so that it can be put back after the
  // run.
  const int saved = ::dup(2);
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(file, 2);
  ::close(file);
  Seen seen;
  const int status =
      pcscreen_main(static_cast<int>(words.size()), argv.data(), profile, probe, &seen);
  // Flushed while descriptor 2 is still the file; later, the message would go to the real standard
  // error and be missing from the result.
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  // The file is read into the result before the folder's destructor removes it.
  return {status, read_file(path)};
}

TEST(CommandLineMessages, SayWhatWentWrongOnStandardError) {
  pcscreen_profile three_buttons{};
  three_buttons.mouse_buttons = 3;
  pcscreen_profile seven_buttons{};
  seven_buttons.mouse_buttons = 7;
  // The first row gives three keys and probe reads one, hence the 2 events left. The row with
  // seven buttons has no options at all: the profile the program passes in is checked as well.
  const struct {
    std::vector<std::string> words;
    const pcscreen_profile* profile;
    int exit_status;
    const char* said;  // null: nothing at all
  } cases[] = {
      {{"--keys", "Esc F1 F2"}, nullptr, 5, "the program returned with 2 events of its input left"},
      {{"--keys", "Esc"}, nullptr, 5, nullptr},
      {{"--keys", "Esc"}, &three_buttons, 5, nullptr},
      {{}, nullptr, 0, "runs headless with no input"},
      {{}, &seven_buttons, 2, "a mouse has 2 or 3 buttons"},
      {{"--bogus"}, nullptr, 2, "probe: unknown option \"--bogus\" (see probe --help)"},
      {{"--adapter", "cga", "--rows", "50"}, nullptr, 2, "no text mode with 50 rows"},
  };
  for (const auto& c : cases) {
    const auto [status, said] = run_main_telling(c.words, c.profile);
    EXPECT_EQ(status, c.exit_status) << said;
    if (c.said == nullptr) {
      // Compared as a whole, so a single stray warning fails the rows that should be silent.
      EXPECT_EQ(said, "");
    } else {
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
  }
}

// --- in a terminal ---

// The program's run on the slave side of a pseudo-terminal: its exit status and every byte it
// sent. Once it has shown "probe ready" the test types `typed`.
std::pair<int, std::string> run_in_terminal(std::vector<std::string> words,
                                            const std::string& typed) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  // The slave side can be opened only after it has been granted and unlocked, so this comes before
  // the fork.
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return {-1, ""};
  }
  // Copied at once, because ptsname returns a buffer that a later call may overwrite.
  const std::string slave_name = ::ptsname(master);
  const pid_t child = ::fork();
  if (child == 0) {
    ::setsid();
    const int fd = ::open(slave_name.c_str(), O_RDWR);
    // The size is set before the program starts, so that it finds a terminal of 25 rows and 80
    // columns.
    winsize size{25, 80, 0, 0};
    ::ioctl(fd, TIOCSWINSZ, &size);
    ::dup2(fd, 0);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    // Filled in the child's own memory, so the parent learns nothing from it and judges by the
    // exit status and the bytes sent.
    Seen seen;
    ::_exit(run_main(std::move(words), seen));
  }
  std::string sent;
  bool typed_yet = false;
  int status = -1;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    pollfd p{master, POLLIN, 0};
    // Waits at most 50 ms, so that the loop also gets to the checks for the child's end and the
    // time limit while the program is silent.
    if (::poll(&p, 1, 50) > 0 && (p.revents & POLLIN) != 0) {
      char buf[4096];
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n > 0) sent.append(buf, static_cast<std::size_t>(n));
    }
    // Searches everything received so far, since the words may arrive split over two reads. The
    // flag keeps the input from being typed again on later passes.
    if (!typed_yet && sent.find("probe ready") != std::string::npos) {
      typed_yet = true;
      if (::write(master, typed.data(), typed.size()) < 0) ADD_FAILURE() << "cannot type";
    }
    int wait_status = 0;
    // WNOHANG makes this return 0 at once while the child still runs, so the loop goes on reading.
    if (::waitpid(child, &wait_status, WNOHANG) == child) {
      // A child ended by a signal has no exit status and is reported as -1, which no test expects.
      status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
      break;
    }
    // A program that never ends is killed and then waited for, so that a hang becomes a failed
    // test and leaves no process behind.
    if (std::chrono::steady_clock::now() > give_up) {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
      ADD_FAILURE() << "the program did not end";
      break;
    }
  }
  ::close(master);
  return {status, sent};
}

// The sequence that switches a terminal to its alternate screen; the test takes it as the sign of
// a live run.
const std::string kAlternateScreen = "\x1b[?1049h";

TEST(CommandLineInATerminal, RunsLiveThereUnlessHeadless) {
  const auto [live_status, live_sent] = run_in_terminal({}, "a");
  EXPECT_EQ(live_status, 5) << "the key typed in the terminal ends the program";
  EXPECT_NE(live_sent.find(kAlternateScreen), std::string::npos);
  EXPECT_NE(live_sent.find('\a'), std::string::npos) << "the beep rings the terminal's bell";

  const auto [quiet_status, quiet_sent] = run_in_terminal({"--quiet"}, "a");
  EXPECT_EQ(quiet_status, 5);
  EXPECT_NE(quiet_sent.find(kAlternateScreen), std::string::npos);
  EXPECT_EQ(quiet_sent.find('\a'), std::string::npos) << "--quiet silences the bell";

  // The same key is offered as in the live run, but a headless run does not read the terminal, so
  // the status is 0 and not 5.
  const auto [headless_status, headless_sent] = run_in_terminal({"--headless"}, "a");
  EXPECT_EQ(headless_status, 0) << "no input headless: the key read ends the run";
  EXPECT_EQ(headless_sent.find(kAlternateScreen), std::string::npos) << headless_sent;
}

}  // namespace
