// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

namespace pcscreen::display {

// Hardware attribute bytes of the monochrome and black-and-white mappers. Entries 4 to 7 of
// the monochrome foreground table replace 0 to 3 for underlined text on a black background,
// the only background a monochrome monitor underlines on.
inline constexpr std::array<std::uint8_t, 4> mono_bg_table{0x00, 0x70, 0xF0, 0x70};
inline constexpr std::array<std::uint8_t, 8> mono_fg_table{0x00, 0x07, 0x0F, 0x07,
                                                           0x01, 0x01, 0x09, 0x07};
inline constexpr std::array<std::uint8_t, 4> bw_table{0x00, 0x07, 0x0F, 0x00};

}  // namespace pcscreen::display
