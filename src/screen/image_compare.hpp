// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

#include "simd/simd_path.hpp"

namespace pcscreen::screen {

// Comparisons of the shadow and mirror images. The refresh calls them on every host call that
// draws, so they use the widest byte compares the processor has (64 or 32 bytes at a time),
// with a plain word-at-a-time loop for every other machine.

// The offset of the first byte where a and b differ, or n when they are equal.
std::size_t first_difference(const std::uint8_t* a, const std::uint8_t* b, std::size_t n);
// The offset of the last byte where a and b differ, or n when they are equal.
std::size_t last_difference(const std::uint8_t* a, const std::uint8_t* b, std::size_t n);

inline bool same_bytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  return first_difference(a, b, n) == n;
}

// The same searches in plain C++, for machines without wide compares and for the tests that
// hold the wide ones to them.
std::size_t first_difference_portable(const std::uint8_t* a, const std::uint8_t* b, std::size_t n);
std::size_t last_difference_portable(const std::uint8_t* a, const std::uint8_t* b, std::size_t n);

// The number of leading cells (pairs of bytes from a and b on) in which the two images differ,
// at most `cells`: the index of the first cell that is the same in both, or `cells`. A run of
// changed cells is measured by it 16 or 4 cells a test.
std::size_t differing_cells_portable(const std::uint8_t* a, const std::uint8_t* b,
                                     std::size_t cells);

using ImageSearchFunction = std::size_t (*)(const std::uint8_t* a, const std::uint8_t* b,
                                            std::size_t n);

// The searches of one path.
struct ImageSearch {
  ImageSearchFunction first;
  ImageSearchFunction last;
  ImageSearchFunction differing_cells;  // n counts cells
  simd::Path path;                      // the path they take
};

// The widest searches within `path` (a path without its own searches takes the next lower).
ImageSearch image_search_for(simd::Path path);
// The searches of the path this run takes, which first_difference and last_difference call.
// Inline, so that a caller pays one test of the guard, not a call, for its run's searches.
[[gnu::always_inline]] inline const ImageSearch& image_search() {
  static const ImageSearch search = image_search_for(simd::path());
  return search;
}

}  // namespace pcscreen::screen
