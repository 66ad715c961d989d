// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace pcscreen::frontend::window::testing {

// The samples from the first to the last that is not silence.
inline std::span<const std::int16_t> sounding_part(std::span<const std::int16_t> samples) {
  std::size_t first = 0;
  while (first < samples.size() && samples[first] == 0)
    ++first;
  std::size_t end = samples.size();
  while (end > first && samples[end - 1] == 0)
    --end;
  return samples.subspan(first, end - first);
}

// Sign changes between samples that are not silence.
inline std::size_t zero_crossings(std::span<const std::int16_t> samples) {
  std::size_t crossings = 0;
  int last = 0;
  for (std::int16_t sample : samples) {
    if (sample == 0) continue;
    const int sign = sample > 0 ? 1 : -1;
    if (last != 0 && sign != last) ++crossings;
    last = sign;
  }
  return crossings;
}

// The frequency of a square wave from its crossings: two per period.
inline double frequency_of(std::span<const std::int16_t> samples, int sample_rate) {
  const std::span<const std::int16_t> tone = sounding_part(samples);
  if (tone.empty()) return 0;
  return static_cast<double>(zero_crossings(tone)) / 2.0 /
         (static_cast<double>(tone.size()) / sample_rate);
}

}  // namespace pcscreen::frontend::window::testing
