#include "graphics/graphics_probe.hpp"

#include "display/attribute_mapper.hpp"

namespace pcscreen::graphics {

// The probe fills the graphics fields of ScreenInfo when graphics mode is built; for now it
// only hands over the graphics limits.
std::uint16_t graphics_probe(driver::DriverState&) {
  return display::graphics_limits_word;
}

}  // namespace pcscreen::graphics
