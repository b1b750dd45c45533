// Answer lines cut from standard input's bytes the way the PC's line input
// keeps them, the same on every host; each host's console fills the block.
#pragma once

#include <cstddef>
#include <string>

// Bytes read but not yet taken as a line: a fixed block, so an endless
// line costs no memory.
struct AnswerInput {
  char block[4096];
  size_t start = 0, end = 0;
  bool ended = false;
};

// What a host's fill returns when a break cut the wait for input short.
constexpr long FILL_BROKEN = -2;

// One answer line: LF ends it, a CR right before the LF and everything from
// a zero byte on are dropped, then the first 255 bytes are kept; the rest
// of a longer line is read and dropped as it comes. `fill` reads more bytes
// into the block: their count, 0 at the end of input, -1 on an error (both
// end the input), or FILL_BROKEN. A last line without LF still counts.
// Returns false at the end of input or on a break.
bool take_answer_line(AnswerInput& input, std::string& line, long (*fill)(char* block, size_t size));
