// SPDX-License-Identifier: MIT
#include "screen/image_compare.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "simd/simd_path.hpp"

#ifdef PCSCREEN_SIMD_X86
#include <immintrin.h>
#endif

namespace pcscreen::screen {
namespace {

// The stretches of bytes the portable search hands memcmp at a time.
constexpr std::size_t kLongStretch = 1024;
constexpr std::size_t kStretch = 256;

// The blocks may start at any address; `memcpy` makes the unaligned load legal where a pointer
// cast would not be.
inline std::uint64_t load64(const std::uint8_t* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Whether the 32 bytes at a and b differ: four words XORed and ORed, one test.
inline bool differ32(const std::uint8_t* a, const std::uint8_t* b) {
  return ((load64(a) ^ load64(b)) | (load64(a + 8) ^ load64(b + 8)) |
          (load64(a + 16) ^ load64(b + 16)) | (load64(a + 24) ^ load64(b + 24))) != 0;
}

// The first differing byte in [from, to), or `to`: 32 bytes at a time, then eight, then byte
// by byte.
std::size_t first_from(const std::uint8_t* a, const std::uint8_t* b, std::size_t from,
                       std::size_t to) {
  std::size_t i = from;
  while (i + 32 <= to && !differ32(a + i, b + i))
    i += 32;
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
  while (end >= from + 32 && !differ32(a + end - 32, b + end - 32))
    end -= 32;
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
    // Sets the low i bits: i = 16 shifts by 48 and leaves 16 ones. The test for i > 0 is needed
    // because a shift by 64 is undefined. Bytes outside the mask are neither loaded nor compared.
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
    // One branch covers 256 equal bytes. After it the masks are tested in address order, so the
    // lowest offset wins, and m3 must be nonzero if the other three are zero.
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
    // Here 1 to 63 bytes are left, so the shift stays within 1 to 63, and the masked loads do not
    // reach past n.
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
  // Counts the bytes of `a` after its last 64-byte boundary. With `a` 16 past a boundary and n =
  // 100, that is 116 & 63 = 52, so `end` becomes 48 and a + 48 is aligned.
  const std::size_t tail = std::min<std::size_t>(n, (reinterpret_cast<std::uintptr_t>(a) + n) & 63);
  if (tail > 0) {
    const __mmask64 mask = (~std::uint64_t{0}) >> (64 - tail);
    const __mmask64 m =
        _mm512_mask_cmpneq_epi8_mask(mask, _mm512_maskz_loadu_epi8(mask, a + n - tail),
                                     _mm512_maskz_loadu_epi8(mask, b + n - tail));
    // The highest set bit, 63 minus the leading zeros, is the last difference in a block that
    // starts at n - tail. With n = 100, tail = 52 and bit 10 highest, 48 + 63 - 53 = 58.
    if (m != 0) return n - tail + 63 - static_cast<std::size_t>(__builtin_clzll(m));
    end = n - tail;
  }
  for (; end >= 64; end -= 64) {
    const __mmask64 m =
        _mm512_cmpneq_epi8_mask(_mm512_loadu_si512(a + end - 64), _mm512_loadu_si512(b + end - 64));
    // Short for the block start, end - 64, plus the bit number, 63 minus the leading zeros.
    if (m != 0) return end - 1 - static_cast<std::size_t>(__builtin_clzll(m));
  }
  // The bytes before the first boundary of `a` remain. They start at offset 0, so the bit number
  // is the answer itself.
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
  // The compare marks equal bytes, so the mask is inverted to mark the differing ones.
  return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, y)));
}

// The 32 bytes at an aligned `a` against those at `b`: all ones where they are equal.
__attribute__((target("avx2"))) inline __m256i equal32(const std::uint8_t* a,
                                                       const std::uint8_t* b) {
  return _mm256_cmpeq_epi8(_mm256_load_si256(reinterpret_cast<const __m256i*>(a)),
                           _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b)));
}

// Whether the 128 bytes at an aligned `a` equal those at `b`: four compares and one mask, as
// the C library's memcmp does.
__attribute__((target("avx2"))) inline bool same128(const std::uint8_t* a, const std::uint8_t* b) {
  const __m256i all =
      _mm256_and_si256(_mm256_and_si256(equal32(a, b), equal32(a + 32, b + 32)),
                       _mm256_and_si256(equal32(a + 64, b + 64), equal32(a + 96, b + 96)));
  return _mm256_movemask_epi8(all) == -1;
}

// The first 32 and the last 32 bytes go unaligned, overlapping what the aligned middle reads
// (bytes found equal once are equal again), so that the loads of `a` in between never split
// a cache line, and neither end needs a byte loop.
__attribute__((target("avx2"))) std::size_t first_difference_avx2(const std::uint8_t* a,
                                                                  const std::uint8_t* b,
                                                                  std::size_t n) {
  if (n < 32) return first_from(a, b, 0, n);
  if (const std::uint32_t m = differing32(a, b); m != 0) {
    return static_cast<std::size_t>(__builtin_ctz(m));
  }
  std::size_t i = 32 - (reinterpret_cast<std::uintptr_t>(a) & 31);
  for (; i + 128 <= n; i += 128) {
    if (same128(a + i, b + i)) continue;
    for (std::size_t k = i;; k += 32) {
      if (const std::uint32_t m = differing32(a + k, b + k); m != 0) {
        return k + static_cast<std::size_t>(__builtin_ctz(m));
      }
    }
  }
  for (; i + 32 <= n; i += 32) {
    if (const std::uint32_t m = differing32(a + i, b + i); m != 0) {
      return i + static_cast<std::size_t>(__builtin_ctz(m));
    }
  }
  if (i < n) {
    if (const std::uint32_t m = differing32(a + n - 32, b + n - 32); m != 0) {
      return n - 32 + static_cast<std::size_t>(__builtin_ctz(m));
    }
  }
  return n;
}

__attribute__((target("avx2"))) std::size_t last_difference_avx2(const std::uint8_t* a,
                                                                 const std::uint8_t* b,
                                                                 std::size_t n) {
  if (n < 32) return last_before(a, b, 0, n);
  if (const std::uint32_t m = differing32(a + n - 32, b + n - 32); m != 0) {
    return n - 1 - static_cast<std::size_t>(__builtin_clz(m));
  }
  // Back to a 32-byte edge of `a` inside the bytes just compared.
  std::size_t end = n - ((reinterpret_cast<std::uintptr_t>(a) + n) & 31);
  for (; end >= 128; end -= 128) {
    if (same128(a + end - 128, b + end - 128)) continue;
    for (std::size_t k = end;; k -= 32) {
      if (const std::uint32_t m = differing32(a + k - 32, b + k - 32); m != 0) {
        return k - 1 - static_cast<std::size_t>(__builtin_clz(m));
      }
    }
  }
  for (; end >= 32; end -= 32) {
    if (const std::uint32_t m = differing32(a + end - 32, b + end - 32); m != 0) {
      return end - 1 - static_cast<std::size_t>(__builtin_clz(m));
    }
  }
  if (end > 0) {
    if (const std::uint32_t m = differing32(a, b); m != 0) {
      return 31 - static_cast<std::size_t>(__builtin_clz(m));
    }
  }
  return n;
}

// One bit for each cell of the 16 at a and b that is the same in both (bit 2k for cell k).
__attribute__((target("avx2"))) inline std::uint32_t same_cells16(const std::uint8_t* a,
                                                                  const std::uint8_t* b) {
  const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
  const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi16(x, y))) & 0x55555555u;
}

__attribute__((target("avx2"))) std::size_t differing_cells_avx2(const std::uint8_t* a,
                                                                 const std::uint8_t* b,
                                                                 std::size_t cells) {
  std::size_t i = 0;
  for (; i + 16 <= cells; i += 16) {
    if (const std::uint32_t same = same_cells16(a + 2 * i, b + 2 * i); same != 0) {
      return i + static_cast<std::size_t>(__builtin_ctz(same)) / 2;
    }
  }
  return i + differing_cells_portable(a + 2 * i, b + 2 * i, cells - i);
}

#endif

}  // namespace

// Four cells to a word: the first cell whose two bytes match in both is the lowest 16-bit
// lane of their XOR that is zero, which the borrow trick finds exactly (a lane above a zero
// one may show as zero too, never one below).
std::size_t differing_cells_portable(const std::uint8_t* a, const std::uint8_t* b,
                                     std::size_t cells) {
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kLow = 0x0001000100010001ull;
    constexpr std::uint64_t kHigh = 0x8000800080008000ull;
    for (; i + 4 <= cells; i += 4) {
      const std::uint64_t x = load64(a + 2 * i) ^ load64(b + 2 * i);
      if (const std::uint64_t zero = (x - kLow) & ~x & kHigh; zero != 0) {
        return i + static_cast<std::size_t>(__builtin_ctzll(zero)) / 16;
      }
    }
  }
  for (; i < cells; ++i) {
    if (a[2 * i] == b[2 * i] && a[2 * i + 1] == b[2 * i + 1]) return i;
  }
  return cells;
}

// Without vector instructions of its own the search leans on the C library's memcmp, which is
// tuned for every machine (with its vectors where it has any). Long stretches, a few calls for
// a whole screen, answer the common case, where nothing changed, and find the one that holds
// the first difference without reading past it; short stretches inside it then narrow it down,
// and only the short one is searched word by word.
std::size_t first_difference_portable(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  std::size_t i = 0;
  while (i + kLongStretch <= n && std::memcmp(a + i, b + i, kLongStretch) == 0)
    i += kLongStretch;
  const std::size_t end = std::min(n, i + kLongStretch);
  if (i + kLongStretch > n && std::memcmp(a + i, b + i, n - i) == 0) return n;
  while (i + kStretch <= end && std::memcmp(a + i, b + i, kStretch) == 0)
    i += kStretch;
  return first_from(a, b, i, n);
}

std::size_t last_difference_portable(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  std::size_t end = n;
  while (end >= kLongStretch &&
         std::memcmp(a + end - kLongStretch, b + end - kLongStretch, kLongStretch) == 0) {
    end -= kLongStretch;
  }
  while (end >= kStretch && std::memcmp(a + end - kStretch, b + end - kStretch, kStretch) == 0)
    end -= kStretch;
  const std::size_t last = last_before(a, b, 0, end);
  return last == end ? n : last;
}

ImageSearch image_search_for(simd::Path path) {
#ifdef PCSCREEN_SIMD_X86
  if (path >= simd::Path::avx512) {
    return {first_difference_avx512, last_difference_avx512, differing_cells_avx2,
            simd::Path::avx512};
  }
  if (path >= simd::Path::avx2) {
    return {first_difference_avx2, last_difference_avx2, differing_cells_avx2, simd::Path::avx2};
  }
#else
  (void)path;
#endif
  return {first_difference_portable, last_difference_portable, differing_cells_portable,
          simd::Path::portable};
}

std::size_t first_difference(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  return image_search().first(a, b, n);
}

std::size_t last_difference(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  return image_search().last(a, b, n);
}

}  // namespace pcscreen::screen
