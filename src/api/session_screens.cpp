// SPDX-License-Identifier: MIT
#include "api/session_impl.hpp"
#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/output/png_io.hpp"
#include "frontend/render/output/text_dump.hpp"
#include "frontend/render/recovery/screen_text.hpp"

namespace pcscreen {

namespace {

// Turns the emulated display into a picture and gives it out as plain text, coloured text or PNG.
// Each public call picks a screen through Impl::screen, checks that the picture can serve the
// request, and passes it to the matching encoder. The picture is rendered from the machine's
// current state unless the last screen is asked for and driver_call has stored one.
constexpr int kLargestScale = 8;

// Returns a reference into the picture it is given. Callers pass a temporary, which lives until
// the end of the full expression, so the result must be used within that same expression and not
// stored.
const frontend::TextScreen& text_of(const frontend::ScreenPicture& picture) {
  if (!picture.text) {
    throw Error(ErrorCode::kNoText, "the screen shows graphics, so there is no text");
  }
  return *picture.text;
}

frontend::ColourDepth depth_of(Colours colours) {
  switch (colours) {
    case Colours::kNone:
      return frontend::ColourDepth::kNone;
    case Colours::kSixteen:
      return frontend::ColourDepth::kSixteen;
    case Colours::kTrueColour:
      return frontend::ColourDepth::kTrueColour;
  }
  // Reached only by a value outside the enumerators, such as an integer cast to Colours.
  throw Error(ErrorCode::kBadArgument, "unknown colour depth");
}

// Refuses the scale before any pixels are made: 8 passes, 9 throws.
frontend::RgbImage scaled(const frontend::ScreenPicture& picture, int scale) {
  if (scale < 1 || scale > kLargestScale) {
    throw Error(ErrorCode::kBadArgument, "the scale is a whole factor from 1 to 8");
  }
  return frontend::scale_integer(picture.image, scale);
}

}  // namespace

frontend::ScreenPicture Session::Impl::picture() {
  return translating([&] {
    const frontend::DisplayHardware hardware = frontend::display_hardware_of(session.machine());
    frontend::ScreenPicture shown = frontend::render_display(hardware);
    // A graphics screen's text is what the recovery reads back from its dots.
    if (!shown.text) shown.text = frontend::recovered_screen_text(hardware);
    return shown;
  });
}

frontend::ScreenPicture Session::Impl::screen(Screen which) {
  // With no stored screen yet, a request for the last one falls through to the current picture.
  if (which == Screen::kLast && last_screen) return *last_screen;
  return picture();
}

std::string Session::text(Screen which) const {
  return frontend::plain_text(text_of(impl_->screen(which)));
}

std::string Session::ansi(Colours colours, Screen which) const {
  // Converted first, so a bad colour value is reported before a screen is rendered.
  const frontend::ColourDepth depth = depth_of(colours);
  return frontend::ansi_text(text_of(impl_->screen(which)), depth);
}

std::vector<std::uint8_t> Session::png(Screen which, int scale) const {
  const frontend::RgbImage image = scaled(impl_->screen(which), scale);
  return Impl::translating([&] { return frontend::encode_png(image); });
}

void Session::save_png(const std::string& path, Screen which, int scale) const {
  // The image is complete before the file is touched, so a bad scale or a failed render writes
  // nothing.
  const frontend::RgbImage image = scaled(impl_->screen(which), scale);
  Impl::translating([&] {
    frontend::write_png(path, image);
    return 0;
  });
}

}  // namespace pcscreen
