// SPDX-License-Identifier: MIT
#include "driver/startup.hpp"

#include "screen/cell_image.hpp"

namespace pcscreen::driver {

namespace {

// The host's alloc takes its size as one word: an image that would not fit is not asked for.
constexpr std::uint32_t kLargestBlock = 0xFFFF;

FarPtr alloc_image(DriverState& state, std::uint32_t size) {
  if (size > kLargestBlock || state.life.services.is_null()) return {};
  return state.host().alloc(static_cast<std::uint16_t>(size));
}

void obtain(DriverState& state, FarPtr& image, std::uint32_t size) {
  if (!image.is_null()) return;
  image = alloc_image(state, size);
  if (image.is_null()) ++state.status;
}

}  // namespace

void obtain_images(DriverState& state) {
  LifecycleState& life = state.life;
  const std::uint32_t size = screen::image_cells(state) * 2;
  obtain(state, life.shadow, size);
  if (life.differential) obtain(state, life.mirror, size);
  // A zeroed mirror differs from every cell the host draws (except 0000h), so the next
  // refresh redraws the screen. The shadow is the host's to draw before that refresh.
  screen::CellImage mirror = screen::mirror_image(state);
  if (mirror.exists()) mirror.fill(0, mirror.cells(), 0x0000);
}

}  // namespace pcscreen::driver
