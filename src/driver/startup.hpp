// SPDX-License-Identifier: MIT
#pragma once

#include "pcscreen/far_ptr.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::driver {

// FN_INIT's work after the service table is stored. While the driver is not started it first
// takes stock of the display (options, DESQview, the video state, the entry mode and
// attribute, detection, the graphics probe, the geometry); then, at every call, it sets the
// display up for the host, traps Ctrl-Break and Ctrl-C and obtains the screen images,
// counting each failed allocation in `status`.
void startup(DriverState& state, FarPtr options);

// Counts the option letters F, P, G and M, in either case, up to the terminating NUL; every
// other character is ignored. A null pointer means no options.
void count_options(DriverState& state, FarPtr options);

// The retrace wait is needed on a CGA, also when option P has turned its type into 48.
bool needs_snow_guard(std::uint16_t type, std::uint16_t opt_f);

// Obtains each missing screen image from the host (the mirror only once the refresh compares
// with it), adding 1 to `status` for each the host cannot give, and zeroes the mirror.
void obtain_images(DriverState& state);

}  // namespace pcscreen::driver
