// PC Paintbrush PCX output: version 5, one plane of 1 bit, rows run-length
// coded (a count byte 0xC0 | n before a repeated byte).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "converter/writers/writer_picture.h"

// A byte with both top bits set is a count (0xC0 | n, n from 1 to 63); a
// byte of the picture that looks like one goes behind a count of 1.
constexpr uint8_t PCX_RUN_MARK = 0xC0;
constexpr uint8_t PCX_SINGLE_MARK = 0xC1;

int pcx_header(const PictureShape& picture, FILE* out);
int pcx_image(const PictureShape& picture, const ImageRows& image, FILE* in, FILE* out);
int pcx_trailer(const PictureShape& picture, FILE* out);

// One run of n (1 to 63) bytes v into `out`. Returns the bytes used, 1 or 2;
// 0 when n is 0.
int pcx_put_run(uint8_t v, uint8_t n, uint8_t* out);

// Codes one row into `packets` (room for 2 * length + 16 bytes), each byte
// XORed with `complement` as it is taken. Returns the bytes used.
size_t pcx_pack_row(const uint8_t* row, size_t length, uint8_t complement, uint8_t* packets);
