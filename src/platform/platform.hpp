// SPDX-License-Identifier: MIT
#pragma once

#include "platform/bios_data.hpp"
#include "platform/display_ports.hpp"
#include "platform/door.hpp"
#include "platform/dos.hpp"
#include "platform/keyboard_bios.hpp"
#include "platform/mouse_services.hpp"
#include "platform/video_bios.hpp"

namespace pcscreen::platform {

// The typed operations of the PC, each group wrapping the one door.
struct Platform {
  explicit Platform(Door& d)
      : door(d), video(d), dos(d), keyboard(d), mouse(d), bios_data(d), ports(d) {}

  Door& door;
  VideoBios video;
  Dos dos;
  KeyboardBios keyboard;
  MouseServices mouse;
  BiosData bios_data;
  DisplayPorts ports;
};

}  // namespace pcscreen::platform
