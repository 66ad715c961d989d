// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/driver_data.hpp"
#include "platform/host_services.hpp"
#include "platform/platform.hpp"
#include "state/attribute_state.hpp"
#include "state/display_state.hpp"
#include "state/graphics_state.hpp"
#include "state/input_state.hpp"
#include "state/lifecycle_state.hpp"
#include "state/screen_info.hpp"
#include "state/screen_state.hpp"
#include "state/sound_state.hpp"
#include "state/window_state.hpp"

namespace pcscreen::driver {

// What the driver's calls change: everything but its wiring to the door and its data segment.
// A snapshot of a session copies exactly this, so every new member goes here.
struct DriverVariables {
  LifecycleState life;
  display::DisplayState display;
  display::AttributeState attrs;
  screen::ScreenState screen;
  graphics::GraphicsState graphics;
  input::InputState input;
  sound::SoundState sound;
  windows::WindowState windows;
  FarPtr current_window{};  // head of the chain of graphics windows; null while none is open
  std::int16_t status = 0;
};

// All of the driver's state: one instance per loaded driver, owned by the Driver object.
struct DriverState : DriverVariables {
  DriverState(platform::Door& door, std::uint16_t data_segment)
      : pc(door), data{data_segment}, info(door, data.screen_info()) {}

  platform::HostServices host() { return platform::HostServices(pc.door, life.services); }

  platform::Platform pc;
  platform::DriverData data;
  display::ScreenInfo info;
};

}  // namespace pcscreen::driver
