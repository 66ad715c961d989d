// SPDX-License-Identifier: MIT
#include "display/attributes.hpp"
#include "display/logical_attribute.hpp"

namespace pcscreen::display {

AttributeMapper active_mapper(const driver::DriverState& state) {
  const AttributeMapper mapper = state.screen.presentation.mapper;
  return mapper != nullptr ? mapper : colour_mapper;
}

std::uint16_t attr_visible(driver::DriverState& state, std::uint16_t attribute) {
  const std::uint8_t cell = active_mapper(state)(attribute);
  return (cell >> 4) != (cell & 0x0F) ? 1 : 0;
}

std::uint16_t attrs_differ(driver::DriverState& state, std::uint16_t a, std::uint16_t b) {
  const std::uint16_t limits = state.info.limits();
  // Where backgrounds can differ at all, equal backgrounds count as the same look.
  if (kBackground.of(limits) != 0 && kBackground.of(a) == kBackground.of(b)) return 0;
  const AttributeMapper mapper = active_mapper(state);
  const std::uint8_t mapped_a = mapper(a);
  const std::uint8_t mapped_b = mapper(b);
  return mapped_a != mapped_b ? 1 : 0;
}

namespace {

// Wraps a field into its 0..limit range (by remainder, not by clamping).
std::uint16_t reduce(std::uint16_t attribute, AttributeField field, std::uint16_t limits) {
  const auto range = static_cast<std::uint16_t>(field.of(limits) + 1);
  return field.with(attribute, static_cast<std::uint16_t>(field.of(attribute) % range));
}

// The next value of a field within its range, wrapping to 0 past the limit.
std::uint16_t step(std::uint16_t attribute, AttributeField field, std::uint16_t limits) {
  const auto range = static_cast<std::uint16_t>(field.of(limits) + 1);
  return field.with(attribute, static_cast<std::uint16_t>((field.of(attribute) + 1) % range));
}

}  // namespace

std::uint16_t adjust_attr(driver::DriverState& state, std::uint16_t attribute) {
  const std::uint16_t limits = state.info.limits();
  std::uint16_t a = attribute;
  a = reduce(a, kForeground, limits);
  a = reduce(a, kBackground, limits);
  a = reduce(a, kAuxLow, limits);
  a = reduce(a, kAuxHigh, limits);

  // Every foreground from the given one upward is tried before the background moves on; a
  // full foreground cycle brings the foreground back where it started.
  unsigned bg_tries = kBackground.of(limits) + 1u;
  for (;;) {
    if (bg_tries == 0) break;
    --bg_tries;
    if (attr_visible(state, a) == 1) break;
    unsigned fg_tries = kForeground.of(limits) + 1u;
    for (;;) {
      if (fg_tries == 0) break;
      --fg_tries;
      if (attr_visible(state, a) == 1) break;
      a = step(a, kForeground, limits);
    }
    if (attr_visible(state, a) == 0) a = step(a, kBackground, limits);
  }
  return a;
}

}  // namespace pcscreen::display
