// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

namespace pcscreen {

// The driver's function codes, passed as the first word of every call.
enum FunctionCode : std::int16_t {
  // The signed 16-bit base type lets a raw call word convert directly: FFFEh is -2.
  FN_TERMINATE = -2,
  FN_SUSPEND = -1,
  FN_INIT = 0,
  FN_GET_SCREEN_INFO = 1,
  FN_SET_CURSOR = 2,
  FN_HIDE_CURSOR = 3,
  FN_BEGIN_UPDATE = 4,
  FN_END_UPDATE = 5,
  FN_FLUSH = 6,
  FN_WRITE_TEXT = 7,
  FN_READ_TEXT = 8,
  FN_FILL_RECT = 9,
  FN_SCROLL_UP = 10,
  FN_SCROLL_DOWN = 11,
  FN_SET_RECT_ATTR = 12,
  FN_MEASURE_WINDOW = 13,
  FN_OPEN_WINDOW = 14,
  FN_SWAP_WINDOW = 15,
  FN_CLOSE_WINDOW = 16,
  FN_BEEP = 17,
  FN_GET_KEY = 18,
  FN_KEY_READY = 19,
  FN_FLUSH_KEYS = 20,
  FN_MOUSE_STATE = 21,
  FN_MOUSE_CLICK = 22,
  FN_MOUSE_MOVE = 23,
  FN_MOUSE_SHAPE = 24,
  FN_INVALIDATE = 25,
  FN_DRAW_IMAGE = 26,
  FN_IMAGE_LOST = 27,
  FN_ATTRS_DIFFER = 28,
  FN_ATTR_VISIBLE = 29,
  FN_ADJUST_ATTR = 30,
  FN_SAVE_REGION = 31,
  FN_RESTORE_REGION = 32,
  FN_XOR_BAND = 33,
  FN_LEAVE_GRAPHICS = 34,
  FN_GET_COLOR = 35,
  FN_SET_COLOR = 36,
};

inline constexpr std::int16_t kFirstFunctionCode = FN_TERMINATE;
// A code added after this one must become the new last code, or the range and count will leave it
// out.
inline constexpr std::int16_t kLastFunctionCode = FN_SET_COLOR;
// 36 - (-2) + 1 = 39 codes, with zero counted.
inline constexpr int kFunctionCount = kLastFunctionCode - kFirstFunctionCode + 1;

// The arguments of each code in host order: 'w' a word, 'p' a far pointer (offset, segment).
constexpr std::string_view function_arguments(std::int16_t code) {
  switch (code) {
    case FN_INIT:
      return "ppp";
    case FN_GET_SCREEN_INFO:
      return "p";
    case FN_SET_CURSOR:
      return "ww";
    case FN_WRITE_TEXT:
      return "wwwpw";
    case FN_READ_TEXT:
      return "wwwp";
    case FN_FILL_RECT:
    case FN_SCROLL_UP:
    case FN_SCROLL_DOWN:
      return "wwwwww";
    case FN_SET_RECT_ATTR:
      return "wwwww";
    case FN_MEASURE_WINDOW:
      return "wwwwwp";
    case FN_OPEN_WINDOW:
      return "pw";
    case FN_SWAP_WINDOW:
    case FN_CLOSE_WINDOW:
    case FN_GET_KEY:
    case FN_KEY_READY:
    case FN_MOUSE_STATE:
    case FN_MOUSE_CLICK:
    case FN_MOUSE_SHAPE:
    case FN_IMAGE_LOST:
    case FN_ADJUST_ATTR:
      return "p";
    case FN_MOUSE_MOVE:
      return "ww";
    case FN_DRAW_IMAGE:
      return "wwwwp";
    case FN_ATTRS_DIFFER:
      return "pww";
    case FN_ATTR_VISIBLE:
      return "pw";
    case FN_SAVE_REGION:
      return "wwwwp";
    case FN_RESTORE_REGION:
      return "pww";
    case FN_XOR_BAND:
      return "wwww";
    case FN_GET_COLOR:
      return "wp";
    case FN_SET_COLOR:
      return "wp";
    // Codes without arguments, such as FN_FLUSH, and unknown codes both end here, so an empty
    // result does not show that a code is valid.
    default:
      return "";
  }
}

// The number of 16-bit words the arguments of `code` take.
constexpr int function_argument_words(std::int16_t code) {
  // The function code itself is not counted. FN_WRITE_TEXT's "wwwpw" gives 1 + 1 + 1 + 2 + 1 = 6,
  // so its whole frame is 7 words.
  int words = 0;
  for (char kind : function_arguments(code))
    words += kind == 'p' ? 2 : 1;
  return words;
}

}  // namespace pcscreen
