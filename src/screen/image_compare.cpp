// SPDX-License-Identifier: MIT
#include "screen/image_compare.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "simd/simd_path.hpp"

#ifdef PCSCREEN_SIMD_X86
#include <immintrin.h>
#endif

namespace pcscreen::screen {
namespace {

inline std::uint64_t load64(const std::uint8_t* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The first differing byte in [from, to), or `to`; eight bytes at a time, then byte by byte.
std::size_t first_from(const std::uint8_t* a, const std::uint8_t* b, std::size_t from,
                       std::size_t to) {
  std::size_t i = from;
  while (i + 8 <= to && load64(a + i) == load64(b + i))
    i += 8;
  for (; i < to; ++i) {
    if (a[i] != b[i]) return i;
  }
  return to;
}

// The last differing byte in [from, to), or `to` when there is none.
std::size_t last_before(const std::uint8_t* a, const std::uint8_t* b, std::size_t from,
                        std::size_t to) {
  std::size_t end = to;
  while (end >= from + 8 && load64(a + end - 8) == load64(b + end - 8))
    end -= 8;
  while (end > from) {
    --end;
    if (a[end] != b[end]) return end;
  }
  return to;
}

#ifdef PCSCREEN_SIMD_X86

__attribute__((target("avx512f,avx512bw"))) std::size_t first_difference_avx512(
    const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  // The first bytes up to a 64-byte boundary of `a` go alone, so that the loads of `a` never
  // split a cache line: of the two images at most one then does, however the host placed them.
  std::size_t i = std::min<std::size_t>(n, (64 - (reinterpret_cast<std::uintptr_t>(a) & 63)) & 63);
  if (i > 0) {
    const __mmask64 head = (~std::uint64_t{0}) >> (64 - i);
    const __mmask64 m = _mm512_mask_cmpneq_epi8_mask(head, _mm512_maskz_loadu_epi8(head, a),
                                                     _mm512_maskz_loadu_epi8(head, b));
    if (m != 0) return static_cast<std::size_t>(__builtin_ctzll(m));
  }
  for (; i + 256 <= n; i += 256) {
    const __mmask64 m0 =
        _mm512_cmpneq_epi8_mask(_mm512_loadu_si512(a + i), _mm512_loadu_si512(b + i));
    const __mmask64 m1 =
        _mm512_cmpneq_epi8_mask(_mm512_loadu_si512(a + i + 64), _mm512_loadu_si512(b + i + 64));
    const __mmask64 m2 =
        _mm512_cmpneq_epi8_mask(_mm512_loadu_si512(a + i + 128), _mm512_loadu_si512(b + i + 128));
    const __mmask64 m3 =
        _mm512_cmpneq_epi8_mask(_mm512_loadu_si512(a + i + 192), _mm512_loadu_si512(b + i + 192));
    if ((m0 | m1 | m2 | m3) == 0) continue;
    if (m0 != 0) return i + static_cast<std::size_t>(__builtin_ctzll(m0));
    if (m1 != 0) return i + 64 + static_cast<std::size_t>(__builtin_ctzll(m1));
    if (m2 != 0) return i + 128 + static_cast<std::size_t>(__builtin_ctzll(m2));
    return i + 192 + static_cast<std::size_t>(__builtin_ctzll(m3));
  }
  for (; i + 64 <= n; i += 64) {
    const __mmask64 m =
        _mm512_cmpneq_epi8_mask(_mm512_loadu_si512(a + i), _mm512_loadu_si512(b + i));
    if (m != 0) return i + static_cast<std::size_t>(__builtin_ctzll(m));
  }
  if (i < n) {
    const __mmask64 tail = (~std::uint64_t{0}) >> (64 - (n - i));
    const __mmask64 m = _mm512_mask_cmpneq_epi8_mask(tail, _mm512_maskz_loadu_epi8(tail, a + i),
                                                     _mm512_maskz_loadu_epi8(tail, b + i));
    if (m != 0) return i + static_cast<std::size_t>(__builtin_ctzll(m));
  }
  return n;
}

__attribute__((target("avx512f,avx512bw"))) std::size_t last_difference_avx512(
    const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  // From the end back to a 64-byte boundary of `a` first, for the same reason as above.
  std::size_t end = n;
  const std::size_t tail = std::min<std::size_t>(n, (reinterpret_cast<std::uintptr_t>(a) + n) & 63);
  if (tail > 0) {
    const __mmask64 mask = (~std::uint64_t{0}) >> (64 - tail);
    const __mmask64 m =
        _mm512_mask_cmpneq_epi8_mask(mask, _mm512_maskz_loadu_epi8(mask, a + n - tail),
                                     _mm512_maskz_loadu_epi8(mask, b + n - tail));
    if (m != 0) return n - tail + 63 - static_cast<std::size_t>(__builtin_clzll(m));
    end = n - tail;
  }
  for (; end >= 64; end -= 64) {
    const __mmask64 m =
        _mm512_cmpneq_epi8_mask(_mm512_loadu_si512(a + end - 64), _mm512_loadu_si512(b + end - 64));
    if (m != 0) return end - 1 - static_cast<std::size_t>(__builtin_clzll(m));
  }
  if (end > 0) {
    const __mmask64 head = (~std::uint64_t{0}) >> (64 - end);
    const __mmask64 m = _mm512_mask_cmpneq_epi8_mask(head, _mm512_maskz_loadu_epi8(head, a),
                                                     _mm512_maskz_loadu_epi8(head, b));
    if (m != 0) return 63 - static_cast<std::size_t>(__builtin_clzll(m));
  }
  return n;
}

// One bit per byte of the 32 at `at` that differ.
__attribute__((target("avx2"))) inline std::uint32_t differing32(const std::uint8_t* a,
                                                                 const std::uint8_t* b) {
  const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
  const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
  return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, y)));
}

__attribute__((target("avx2"))) std::size_t first_difference_avx2(const std::uint8_t* a,
                                                                  const std::uint8_t* b,
                                                                  std::size_t n) {
  const auto differing = [a, b](std::size_t at) { return differing32(a + at, b + at); };
  std::size_t i = 0;
  for (; i + 128 <= n; i += 128) {
    const std::uint32_t m0 = differing(i), m1 = differing(i + 32), m2 = differing(i + 64),
                        m3 = differing(i + 96);
    if ((m0 | m1 | m2 | m3) == 0) continue;
    if (m0 != 0) return i + static_cast<std::size_t>(__builtin_ctz(m0));
    if (m1 != 0) return i + 32 + static_cast<std::size_t>(__builtin_ctz(m1));
    if (m2 != 0) return i + 64 + static_cast<std::size_t>(__builtin_ctz(m2));
    return i + 96 + static_cast<std::size_t>(__builtin_ctz(m3));
  }
  for (; i + 32 <= n; i += 32) {
    if (const std::uint32_t m = differing(i); m != 0) {
      return i + static_cast<std::size_t>(__builtin_ctz(m));
    }
  }
  return first_from(a, b, i, n);
}

__attribute__((target("avx2"))) std::size_t last_difference_avx2(const std::uint8_t* a,
                                                                 const std::uint8_t* b,
                                                                 std::size_t n) {
  std::size_t end = n;
  for (; end >= 32; end -= 32) {
    const std::uint32_t m = differing32(a + end - 32, b + end - 32);
    if (m != 0) return end - 1 - static_cast<std::size_t>(__builtin_clz(m));
  }
  const std::size_t last = last_before(a, b, 0, end);
  return last == end ? n : last;
}

#endif

}  // namespace

std::size_t first_difference_portable(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  return first_from(a, b, 0, n);
}

std::size_t last_difference_portable(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  return last_before(a, b, 0, n);
}

ImageSearch image_search_for(simd::Path path) {
#ifdef PCSCREEN_SIMD_X86
  if (path >= simd::Path::avx512) {
    return {first_difference_avx512, last_difference_avx512, simd::Path::avx512};
  }
  if (path >= simd::Path::avx2)
    return {first_difference_avx2, last_difference_avx2, simd::Path::avx2};
#else
  (void)path;
#endif
  return {first_difference_portable, last_difference_portable, simd::Path::portable};
}

const ImageSearch& image_search() {
  static const ImageSearch search = image_search_for(simd::path());
  return search;
}

std::size_t first_difference(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  return image_search().first(a, b, n);
}

std::size_t last_difference(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  return image_search().last(a, b, n);
}

}  // namespace pcscreen::screen
