// PC Paintbrush PCX output: version 5, one plane of 1 bit, rows run-length
// coded (a count byte 0xC0 | n before a repeated byte).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

int pcx_header(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, FILE* out);
int pcx_image(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, int even_padded_rows,
              int reverse_video, int invert_input, FILE* in, FILE* out);
int pcx_trailer(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, FILE* out);

// One run of n (1 to 63) bytes v. Returns the bytes written, 1 or 2; 0 when
// n is 0 or a write failed.
int pcx_put_run(uint8_t v, uint8_t n, FILE* out);

// Codes one row, each byte XORed with `complement` as it is taken. 1 on success.
int pcx_code_row(const uint8_t* row, size_t length, uint8_t complement, FILE* out);
