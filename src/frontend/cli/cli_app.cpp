// SPDX-License-Identifier: MIT
#include "frontend/cli/cli_app.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "frontend/cli/demo_command.hpp"
#include "frontend/cli/demo_request.hpp"
#include "frontend/cli/edit_command.hpp"
#include "frontend/cli/option_notes.hpp"
#include "frontend/cli/run_command.hpp"
#include "frontend/render/frames/display_rows.hpp"
#include "pc/core/adapter_traits.hpp"

namespace pcscreen::frontend {
namespace {

// Turns the command line into a request and passes it to the demo, test card, run or edit command,
// whose result `run_cli` returns. CLI11 first checks each option by itself and stores the values
// in argument structs local to `run_cli`; `finish_screen_request` then checks adapter and rows
// together and fills in the picture request. A mistake in these steps ends in `usage_error`, with
// one line on `err` and the usage exit code, before a command has run.
const std::vector<std::string> kAdapterNames = {"mda",          "hercules", "cga",     "ega",
                                                "ega-mono",     "ega-cga",  "mcga",    "mcga-mono",
                                                "mcga-digital", "vga",      "vga-mono"};
// Kept as text, like the adapter names, and converted after parsing. A count listed here can still
// be refused for the adapter chosen with it.
const std::vector<std::string> kRowChoices = {"25", "28", "43", "50"};
// Both cases are listed because `count_options` in the driver accepts either. A letter added there
// has to be added here too, or the demo refuses it.
constexpr std::string_view kOptionLetters = "FPGMfpgm";

constexpr const char* kToolDescription =
    "pcscreen: a text-mode PC screen driver and the PC it runs on.\n"
    "Runs programs on an emulated PC and shows its screen as a monitor would.";

constexpr const char* kExitStatus =
    "Exit status: 0 done, 1 the run or a file failed, 2 the command line was wrong.";

constexpr const char* kDemoFooter =
    "The demo starts the driver (FN_INIT with the --options letters), draws a menu bar, a\n"
    "work area and a status line, shows a dialog over them and takes it away again with\n"
    "FN_SAVE_REGION and FN_RESTORE_REGION, and ends with FN_TERMINATE unless --keep is given.\n"
    "The picture is taken of the last screen the demo drew. The screen is printed as ANSI\n"
    "text on a terminal (24-bit colour when COLORTERM is truecolor or 24bit, none when\n"
    "NO_COLOR is set) and as plain UTF-8 text otherwise.\n"
    "\n";

constexpr const char* kTestCardFooter =
    "The test card is drawn without the driver, through the video BIOS and video memory:\n"
    "the character set, all 256 attributes, line drawing and the cursor; with --graphics,\n"
    "colour bars, lines and a pointer in mode 12h.\n"
    "\n";

// CLI11 writes sentences that start with a capital; after "pcscreen: " a message reads better
// in lower case, as other tools write theirs.
std::string one_line(std::string message) {
  // Line breaks become spaces so that the hint `usage_error` appends stays on the same line as the
  // message.
  std::replace(message.begin(), message.end(), '\n', ' ');
  // The second letter decides: "The" becomes "the", while an abbreviation such as "PNG" or a
  // message starting with "--rows" stays as it is. The casts matter because a negative `char` is
  // not a valid argument for these functions.
  if (message.size() > 1 && std::isupper(static_cast<unsigned char>(message[0])) &&
      std::islower(static_cast<unsigned char>(message[1]))) {
    message[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(message[0])));
  }
  return message;
}

// The command name appears twice, as prefix and in the hint: "pcscreen demo: ... (see pcscreen
// demo --help)". It therefore has to be something the user can type.
int usage_error(std::ostream& err, const std::string& command, const std::string& message) {
  err << command << ": " << one_line(message) << " (see " << command << " --help)\n";
  return kExitUsage;
}

// The option string the driver reads counts only these letters; anything else on the command
// line is more likely a typing mistake than a wish.
std::optional<char> first_unknown_letter(const std::string& options) {
  // Stops at the first letter not in the list, so "GxM" gives 'x'. An empty string has no unknown
  // letter and passes.
  for (char letter : options) {
    if (kOptionLetters.find(letter) == std::string_view::npos) return letter;
  }
  return std::nullopt;
}

// The options every command that shows a screen has.
struct ScreenArguments {
  std::string adapter = "vga";
  std::string rows = "25";
  // Empty only until `run_cli` copies the request's default path into it.
  std::string png;
  bool no_png = false;
  bool text = false;
  bool ansi = false;
  bool no_cursor = false;
  int scale = 1;
  bool aspect = false;
};

// CLI11 keeps references to the fields of `arguments` and writes to them during the parse, so the
// struct must stay in place until then. `capture_default_str` reads the current values for the
// help text, which is why defaults have to be set before this call.
void add_screen_options(CLI::App& command, ScreenArguments& arguments) {
  command.add_option("--adapter", arguments.adapter, "display adapter and monitor of the PC")
      ->type_name("NAME")
      ->check(CLI::IsMember(kAdapterNames))
      ->capture_default_str();
  command
      .add_option("--rows", arguments.rows, "text rows (28 and 50 on a VGA, 43 on an EGA or VGA)")
      ->type_name("N")
      ->check(CLI::IsMember(kRowChoices))
      ->capture_default_str();
  auto* png = command.add_option("--png", arguments.png, "write the screen to this PNG file")
                  ->type_name("FILE")
                  ->capture_default_str();
  // Giving both options is a parse error, so a named PNG file is not silently dropped. The same
  // holds for `--ansi` with `--text` below.
  command.add_flag("--no-png", arguments.no_png, "write no PNG file")->excludes(png);
  auto* text = command.add_flag("--text", arguments.text, "print the screen as plain UTF-8 text");
  command.add_flag("--ansi", arguments.ansi, "print the screen as ANSI-coloured text")
      ->excludes(text);
  command.add_option("--scale", arguments.scale, "enlarge the PNG by a whole factor")
      ->type_name("N")
      ->check(CLI::Range(1, 8))
      ->capture_default_str();
  command.add_flag("--aspect", arguments.aspect,
                   "stretch the PNG to the 4:3 shape of the monitor's picture");
  command.add_flag("--no-cursor", arguments.no_cursor, "leave the text cursor out of the PNG");
}

// Checks what CLI11 cannot see on its own; returns the problem, or fills in the request.
std::optional<std::string> finish_screen_request(const ScreenArguments& arguments,
                                                 pc::Adapter& adapter, int& rows,
                                                 PictureRequest& picture) {
  // Dereferenced without a test because the parser has let through only names from
  // `kAdapterNames`. A name added to that list must also be known to `adapter_from_name`.
  adapter = *pc::adapter_from_name(arguments.adapter);
  // Cannot throw, since `kRowChoices` holds nothing but numbers.
  rows = std::stoi(arguments.rows);
  if (!adapter_shows_rows(adapter, rows)) {
    return "--rows " + arguments.rows + ": the " + arguments.adapter + " shows " +
           describe_rows(adapter);
  }
  // `--no-png` wins over the path, which is filled with the default even when `--png` was not
  // given.
  picture.png =
      arguments.no_png ? std::nullopt : std::optional<std::filesystem::path>(arguments.png);
  // With neither flag the choice is left to `kAuto`. Both at once cannot get here, as the options
  // exclude each other.
  picture.output = arguments.text   ? TextOutput::kPlain
                   : arguments.ansi ? TextOutput::kAnsi
                                    : TextOutput::kAuto;
  picture.scale = arguments.scale;
  picture.aspect = arguments.aspect;
  picture.cursor = !arguments.no_cursor;
  return std::nullopt;
}

}  // namespace

int run_cli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
            const CliEnvironment& environment) {
  CLI::App app{kToolDescription, "pcscreen"};
  app.footer(std::string("Run 'pcscreen COMMAND --help' for the options of a command.\n\n") +
             kExitStatus);
  app.set_version_flag("--version", std::string("pcscreen ") + PCSCREEN_TOOL_VERSION,
                       "print the version and exit");

  DemoRequest demo_request;
  ScreenArguments demo_arguments;
  // Has to come before `add_screen_options`, which captures the default for the help text. It
  // relies on a new request already holding a path, as the optional is not tested.
  demo_arguments.png = demo_request.picture.png->string();
  CLI::App* demo = app.add_subcommand(
      "demo", "start the driver on an emulated PC, draw an application screen and show it");
  demo->footer(std::string(kDemoFooter) + kExitStatus);
  add_screen_options(*demo, demo_arguments);
  demo->add_option("--options", demo_request.options,
                   "start-up option letters: F retrace-only writes on a CGA, P black and "
                   "white, G graphics mode, M mouse")
      ->type_name("LETTERS");
  demo->add_flag("--keep", demo_request.keep,
                 "leave the driver running instead of ending it with FN_TERMINATE");

  TestCardRequest card_request;
  ScreenArguments card_arguments;
  card_arguments.png = card_request.picture.png->string();
  bool graphics = false;
  CLI::App* card = app.add_subcommand(
      "testcard", "draw a test card of an adapter's text or graphics mode and show it");
  card->footer(std::string(kTestCardFooter) + kExitStatus);
  add_screen_options(*card, card_arguments);
  card->add_flag("--graphics", graphics, "the 640 x 480 16-colour mode 12h card (VGA only)");

  // Both are given the app before the parse, because a command has to be registered by then to be
  // recognised.
  const RunCommand run_command(app);
  const EditCommand edit_command(app);

  // Also used after a failed parse: a bad option behind `demo` leaves that command marked as
  // parsed, so the message points to `pcscreen demo --help` and not to the general help.
  const auto parsed_command_name = [&]() -> std::string {
    return demo->parsed()          ? "pcscreen demo"
           : card->parsed()        ? "pcscreen testcard"
           : run_command.parsed()  ? run_command.name()
           : edit_command.parsed() ? edit_command.name()
                                   : "pcscreen";
  };
  // CLI11 reports help and version requests as exceptions too. They and `ExtrasError` derive from
  // `ParseError`, so the general handler must stay last or it would turn `--help` into a usage
  // error.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CLI11 passes this on to the command that was parsed, so `pcscreen demo --help` prints the
    // demo's own help.
    out << app.help();
    return kExitSuccess;
  } catch (const CLI::CallForVersion& version) {
    out << version.what() << "\n";
    return kExitSuccess;
  } catch (const CLI::ExtrasError& error) {
    // A first word that is no command is a command the tool does not have.
    const std::vector<std::string> extras = app.remaining();
    // "pcscreen foo" is answered with "unknown command 'foo'". Extra words behind a known command,
    // and words starting with a dash, get CLI11's own message.
    if (parsed_command_name() == "pcscreen" && !extras.empty() &&
        !extras.front().starts_with("-")) {
      return usage_error(err, "pcscreen", "unknown command '" + extras.front() + "'");
    }
    return usage_error(err, parsed_command_name(), error.what());
  } catch (const CLI::ParseError& error) {
    return usage_error(err, parsed_command_name(), error.what());
  }

  if (demo->parsed()) {
    if (auto problem = finish_screen_request(demo_arguments, demo_request.adapter,
                                             demo_request.rows, demo_request.picture)) {
      return usage_error(err, "pcscreen demo", *problem);
    }
    if (const auto letter = first_unknown_letter(demo_request.options)) {
      return usage_error(
          err, "pcscreen demo",
          "--options: '" + std::string(1, *letter) + "' is not an option letter (F, P, G or M)");
    }
    // Notes do not stop the demo. They go to `err`, so they do not mix with a screen printed on
    // `out`.
    for (const std::string& note :
         options_not_applying(demo_request.adapter, demo_arguments.adapter, demo_request.options)) {
      err << "pcscreen demo: " << note << "\n";
    }
    return run_demo_command(demo_request, out, err, environment);
  }
  if (card->parsed()) {
    if (auto problem = finish_screen_request(card_arguments, card_request.adapter,
                                             card_request.rows, card_request.picture)) {
      return usage_error(err, "pcscreen testcard", *problem);
    }
    if (graphics) {
      // Must follow `finish_screen_request`, which sets the adapter; before that the request still
      // holds its default.
      if (pc::traits_of(card_request.adapter).family != pc::AdapterFamily::kVga) {
        return usage_error(err, "pcscreen testcard",
                           "--graphics: the " + card_arguments.adapter + " has no mode 12h");
      }
      card_request.kind = TestCardKind::kPlanar;
    }
    return run_test_card_command(card_request, out, err, environment);
  }
  if (run_command.parsed()) return run_command.run(out, err, environment);
  if (edit_command.parsed()) return edit_command.run(out, err, environment);
  // Reached when the parse succeeded without a command, as with a bare "pcscreen", because the app
  // does not require one itself.
  return usage_error(err, "pcscreen", "a command is required");
}

}  // namespace pcscreen::frontend
