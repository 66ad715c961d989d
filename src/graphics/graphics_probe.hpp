#pragma once

#include <cstdint>

namespace pcscreen::driver {
struct DriverState;
}

namespace pcscreen::graphics {

// Run once per first start-up, after detection: looks for usable VGA graphics and returns the
// AttributeLimits of the graphics presentation, FF00h whether or not graphics is available.
// Until graphics mode is built the probe finds none: it fills no graphics field of ScreenInfo
// (they stay 0, so the images are sized for text alone) and changes nothing else.
std::uint16_t graphics_probe(driver::DriverState& state);

}  // namespace pcscreen::graphics
