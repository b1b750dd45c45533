// icopik's console: PC palette colours, screen clearing, safe text,
// answer lines and the single key, with Ctrl+C playing Ctrl+Break.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// PC text palette numbers used by the dialogue.
constexpr int COLOUR_BLUE = 1;
constexpr int COLOUR_LIGHT_CYAN = 11;
constexpr int COLOUR_LIGHT_RED = 12;
constexpr int COLOUR_YELLOW = 14;

// Decides once whether colours go out (standard output a terminal, NO_COLOR
// unset or empty, TERM not "dumb") and whether the screen is cleared (the
// same but for NO_COLOR, which is about colours only) and installs the Ctrl+C handler, and the
// handlers by which every other signal that ends the program gives the
// terminal its mode and colours back first (unless started ignored).
void console_start();

void console_set_colour(int foreground, int background);
void console_clear_screen();
void console_write(const std::string& text);  // the program's own text, as it is
void console_line_end();

// Text from outside the program, shown safe: a name record byte for byte as
// code page 437 glyphs (zero as a blank); a host string as it is where it is
// printable UTF-8, every control character and invalid byte as its glyph.
void console_write_record(const uint8_t* bytes, size_t count);
void console_write_host_text(const std::string& text);

// One answer line: LF ends it, a CR right before the LF and everything from
// a zero byte on are dropped, then the first 255 bytes are kept; the rest of
// a longer line is read and dropped as it comes, in constant memory. A last
// line without LF still counts. Nothing is echoed when standard input is not
// a terminal (a terminal echoes itself). Returns false at end of input.
bool console_read_line(std::string& line);

// Terminal width in columns, 80 when standard output is not a terminal.
int console_width();

bool console_both_terminals();
// After a pause and discarding the keys typed meanwhile, waits for one key
// without echo (Ctrl+C counts as the key).
void console_wait_key(int pause_ms);
// Throws away keys typed ahead.
void console_discard_input();

// True once Ctrl+C was pressed.
bool console_break_pressed();

// What ends the run at a Ctrl+C that comes while an answer is awaited from a
// pipe or file that stays open, where the host cannot cut that read short
// (it then runs on the break's own thread and does not return).
void console_break_ends_waits(void (*report)());

// Resets the attributes when colours are on; called on every way out.
void console_finish();

// The failure code of the first write to standard output that failed, what
// was still buffered flushed first; 0 when every write went out.
int console_screen_failure();
