// SPDX-License-Identifier: MIT
#pragma once

// The one choice of vector instructions for the whole program. Each fast path (the image
// compares of the refresh, the renderer's plane decode and cell painter, ...) has a plain C++
// twin and, on x86-64, twins for wider instructions; all of them ask `path()` which to take.
// `PCSCREEN_SIMD=portable|ssse3|avx2|avx512` forces a lower path than the processor's best, so
// one machine can measure and test every path; a request above what the processor has is
// capped at its best, and any other value is no request.
//
// Outside x86-64 (WebAssembly among others) only the portable twins are compiled: the other
// twins sit behind PCSCREEN_SIMD_X86, which is defined only where their intrinsics and target
// attributes exist. In WebAssembly with its 128-bit vectors (PCSCREEN_SIMD_WASM128) the
// portable path is those vectors: the portable twins' 16-byte values are compiled to them, and
// the plane decode has a twin of its own in them.
#include <cstdlib>
#include <string_view>

#if defined(__GNUC__) && defined(__x86_64__)
#define PCSCREEN_SIMD_X86 1
#endif
#if defined(__wasm_simd128__)
#define PCSCREEN_SIMD_WASM128 1
#endif

namespace pcscreen::simd {

// Ordered: each path includes the instructions of those below it.
enum class Path { portable, ssse3, avx2, avx512 };

inline constexpr Path kAllPaths[] = {Path::portable, Path::ssse3, Path::avx2, Path::avx512};

// The name a benchmark prints beside its figures.
constexpr std::string_view path_name(Path path) {
  switch (path) {
    case Path::portable:
#ifdef PCSCREEN_SIMD_WASM128
      return "portable (WebAssembly SIMD128)";
#else
      return "portable";
#endif
    case Path::ssse3:
      return "SSSE3";
    case Path::avx2:
      return "AVX2";
    case Path::avx512:
      return "AVX-512";
  }
  return "portable";
}

// The widest path this processor runs (AVX-512 means its byte and word instructions too).
inline Path best_path_of_processor() {
#ifdef PCSCREEN_SIMD_X86
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) return Path::avx512;
  if (__builtin_cpu_supports("avx2")) return Path::avx2;
  if (__builtin_cpu_supports("ssse3")) return Path::ssse3;
#endif
  return Path::portable;
}

// The path a request names (the value of PCSCREEN_SIMD, or null), capped at `best`.
constexpr Path requested_path(const char* request, Path best) {
  if (request == nullptr) return best;
  const std::string_view name(request);
  Path wanted = best;
  if (name == "portable")
    wanted = Path::portable;
  else if (name == "ssse3")
    wanted = Path::ssse3;
  else if (name == "avx2")
    wanted = Path::avx2;
  else if (name == "avx512")
    wanted = Path::avx512;
  return wanted < best ? wanted : best;
}

// The path this run takes, chosen once.
inline Path path() {
  static const Path chosen = requested_path(std::getenv("PCSCREEN_SIMD"), best_path_of_processor());
  return chosen;
}

// Whether a twin for `wanted` may run here: within the chosen path.
inline bool runs(Path wanted) {
  return wanted <= path();
}

}  // namespace pcscreen::simd
