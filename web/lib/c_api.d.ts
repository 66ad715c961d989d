// SPDX-License-Identifier: MIT
// Written by tools/gen-types.mjs from lib/c_api_table.js; do not edit.

export interface FarPtr { offset: number; segment: number; }
export interface ScreenInfo { type: number; columns: number; rows: number; graphics_kind: number; limits: number; pixel_width: number; pixel_height: number; cell_width: number; cell_height: number; metric_x: number; metric_y: number; gfx_cell_width: number; gfx_cell_height: number; planes: number; }
export interface MouseStateRecord { column: number; row: number; button_count: number; buttons: number; }
export interface MouseClickRecord { column: number; row: number; button: number; }
export interface ColourTriple { red: number; green: number; blue: number; }
export interface WindowHeader { state: number; save_bytes: number; col: number; row: number; width: number; height: number; planes: number; planes_below: number; first_swap: number; fg_not_above_bg: number; chunk_count: number; rows_per_chunk: number; prev: FarPtr; }
export interface RegionHeader { width: number; height: number; }
export interface HostServices { alloc: FarPtr; free: FarPtr; reserved_08: number[]; break_flag: FarPtr; reserved_14: number[]; chunk_bytes: number; handle_alloc: FarPtr; handle_free: FarPtr; handle_lock: FarPtr; handle_unlock: FarPtr; }
export interface MouseShapeRecord { screen_mask: number[]; cursor_mask: number[]; hot_column: number; hot_row: number; }
export interface Profile { adapter: number; rows: number; mouse_buttons: number; strict_host: number; chunk_bytes: number; handle_count: number; }
export interface HostReport { alloc_calls: number; free_calls: number; handle_alloc_calls: number; handle_free_calls: number; handle_lock_calls: number; handle_unlock_calls: number; live_blocks: number; live_handles: number; errors: number; }
export interface SafeAttributes { normal: number; bright: number; dim: number; inverse: number; inverse_bright: number; underline: number; has_underline: number; }
export interface Popup { record: FarPtr; col: number; row: number; width: number; height: number; shown: number; }
export interface RunResult { exit_status: number; script_ended: number; unplayed: number; }
export interface TerminalOptions { quiet: number; }
export interface WindowOptions { scale: number; aspect: number; full_screen: number; quiet: number; }

/** One method per function of the C interface; a failure throws PcscreenError. */
export interface CSession {
  status(): number;
  last_message(): void;
  call(frame: number[]): number;
  init(options: string | null): void;
  init_with_services(options: string | null, services: FarPtr): void;
  driver_version(): string;
  suspend(): void;
  terminate(): void;
  get_screen_info(): { where: FarPtr; info: ScreenInfo };
  set_cursor(col: number, row: number): void;
  hide_cursor(): void;
  begin_update(): void;
  end_update(): void;
  flush(): void;
  invalidate(): void;
  write_text(col: number, row: number, text: string, attribute: number): void;
  write_text_far(col: number, row: number, count: number, text: FarPtr, attribute: number): void;
  read_text(col: number, row: number, count: number): Uint8Array;
  fill_rect(col: number, row: number, width: number, height: number, ch: number, attribute: number): void;
  scroll_up(col: number, row: number, width: number, height: number, ch: number, attribute: number): void;
  scroll_down(col: number, row: number, width: number, height: number, ch: number, attribute: number): void;
  set_rect_attr(col: number, row: number, width: number, height: number, attribute: number): void;
  save_region(col: number, row: number, width: number, height: number): FarPtr;
  restore_region(block: FarPtr, col: number, row: number): void;
  measure_window(col: number, row: number, width: number, height: number, planes: number): number;
  open_window(record: FarPtr, attribute: number): void;
  swap_window(record: FarPtr): void;
  close_window(record: FarPtr): void;
  draw_image(col_offset: number, row_offset: number, stride: number, row_limit: number, pixels: FarPtr): void;
  image_lost(): number;
  xor_band(x: number, y: number, width: number, height: number): void;
  leave_graphics(): void;
  get_key(): number;
  key_ready(): number;
  flush_keys(): void;
  bios_read_key(enhanced: number): number;
  bios_peek_key(enhanced: number): { ready: number; word: number };
  mouse_state(): MouseStateRecord;
  mouse_click(): MouseClickRecord;
  mouse_move(col: number, row: number): void;
  mouse_shape(shape: FarPtr): void;
  mouse_shape_graphics(shape: MouseShapeRecord): void;
  attrs_differ(attribute_a: number, attribute_b: number): number;
  attr_visible(attribute: number): number;
  adjust_attr(): number;
  beep(): void;
  get_color(index: number): ColourTriple;
  set_color(index: number, rgb: ColourTriple): void;
  set_color_far(index: number, rgb: FarPtr): void;
  far_alloc(size: number): FarPtr;
  far_free(block: FarPtr): void;
  far_write(at: FarPtr, bytes: Uint8Array): void;
  far_read(at: FarPtr, size: number): Uint8Array;
  far_write_word(at: FarPtr, value: number): void;
  far_read_word(at: FarPtr): number;
  far_write_services(at: FarPtr, services: HostServices): void;
  far_read_window(at: FarPtr): WindowHeader;
  far_read_region(at: FarPtr): RegionHeader;
  reference_services(): FarPtr;
  break_flag(): number;
  set_break_flag(value: number): void;
  host_report_get(): HostReport;
  host_error(index: number): string;
  check_host(): void;
  fail_alloc_call(nth: number): void;
  fail_handle_alloc_from(nth: number): void;
  fail_next_handle_lock(): void;
  clear_failures(): void;
  press_key(name: string | null): void;
  type_text(text: string | null): void;
  ctrl_break(): void;
  move_mouse(col: number, row: number): void;
  mouse_button(button: number, down: number): void;
  advance_ticks(ticks: number): void;
  screen_text(which: number): string;
  screen_ansi(which: number, colours: number): string;
  save_png(which: number, path: string | null, scale: number): void;
  draw_frame(col: number, row: number, width: number, height: number, attribute: number, style: number, title: string | null): void;
  write_padded(col: number, row: number, text: string | null, width: number, attribute: number): void;
  popup_open(col: number, row: number, width: number, height: number, attribute: number): Popup;
  popup_show(): Popup;
  popup_hide(): Popup;
  popup_close(): Popup;
  run_over(): number;
  arg(index: number): string;
}
