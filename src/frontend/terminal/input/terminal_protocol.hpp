// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

// What the terminal front end sends the terminal so that its input reaches the parser in the
// forms the parser knows. The keyboard protocol is turned on progressively: send both queries
// (kitty flags first, then DA1); every terminal answers DA1, so once
// TerminalFeatures::primary_attributes_answered is set, kitty_keyboard says whether the
// terminal knows the kitty protocol. Push the flags only then, and pop them when giving the
// terminal back.
namespace pcscreen::frontend::terminal::protocol {

// Primary device attributes (DA1); the reply CSI ? 62 ; 4 ; ... c lists 4 for sixel graphics.
inline constexpr std::string_view kQueryPrimaryAttributes = "\x1b[c";
// The kitty keyboard protocol's flags query; a terminal that knows the protocol answers
// CSI ? flags u before its DA1 reply.
inline constexpr std::string_view kQueryKittyFlags = "\x1b[?u";
// The kitty graphics protocol's query (image 31, one pixel, a=q), which a terminal that
// speaks it answers APC G i=31 ; OK ST; and XTWINOPS' reports of a cell's size in pixels
// (CSI 6 ; height ; width t) and of the text area's (CSI 4 ; height ; width t). All before
// DA1, whose reply says the others are in.
inline constexpr std::string_view kQueryKittyGraphics =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
inline constexpr std::string_view kQueryCellPixels = "\x1b[16t";
inline constexpr std::string_view kQueryAreaPixels = "\x1b[14t";

// Flag 1 of the kitty protocol, "disambiguate escape codes": Esc arrives as CSI 27 u (no
// timeout), and Ctrl and Alt combinations as CSI code ; modifiers u. Text still arrives as
// UTF-8, and no key releases are reported.
inline constexpr unsigned kKittyFlags = 1;
inline constexpr std::string_view kPushKittyFlags = "\x1b[>1u";
inline constexpr std::string_view kPopKittyFlags = "\x1b[<u";

// xterm's modifyOtherKeys, level 2 (Ctrl and Alt combinations as CSI 27 ; modifiers ; code ~),
// for terminals without the kitty protocol; the reset restores the terminal's default.
inline constexpr std::string_view kEnableModifyOtherKeys = "\x1b[>4;2m";
inline constexpr std::string_view kResetModifyOtherKeys = "\x1b[>4m";

// Mouse reports: buttons (1000) and motion with a button held (1002), in the SGR form (1006),
// which has no limit on columns and tells which button was released. Every motion (1003) only
// while the program follows the mouse.
inline constexpr std::string_view kEnableMouse = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
inline constexpr std::string_view kDisableMouse = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
inline constexpr std::string_view kEnableAnyMotion = "\x1b[?1003h";
inline constexpr std::string_view kDisableAnyMotion = "\x1b[?1003l";

// Bracketed paste: pasted text arrives between CSI 200 ~ and CSI 201 ~, and is typed as text
// even where it holds escape sequences.
inline constexpr std::string_view kEnableBracketedPaste = "\x1b[?2004h";
inline constexpr std::string_view kDisableBracketedPaste = "\x1b[?2004l";

}  // namespace pcscreen::frontend::terminal::protocol
