// The variable-length-code LZW encoder of GIF image data.
#pragma once

#include <cstdint>

// One string of the code table: a tree in which every node links to its
// first child and its next sibling. Packed to 5 bytes: 4096 of them make the
// 20,480-byte table.
#pragma pack(push, 1)
struct LzwNode {
  uint16_t first_child;   // 0xFFFF: none
  uint16_t next_sibling;  // 0xFFFF: none
  uint8_t suffix;         // last pixel of the string
};
#pragma pack(pop)
static_assert(sizeof(LzwNode) == 5, "LzwNode must pack to 5 bytes");

constexpr int LZW_NO_TABLE = -1;
constexpr int LZW_BAD_CODE_SIZE = -2;

// Pulls pixels from next_pixel until it returns -1 and hands each finished
// byte of the code stream to put_byte, codes packed least significant bit
// first. min_code_size must lie in 2 to 8. Returns 0, -1 when the code table
// cannot be had, -2 for a bad code size (then neither function is called).
int16_t lzw_encode(int16_t min_code_size, int16_t (*next_pixel)(), void (*put_byte)(uint16_t));
