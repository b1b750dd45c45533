// WordPerfect Graphics (WPG 1.0) output: one run-length coded monochrome
// bitmap between a Start and an End record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "converter/writers/writer_picture.h"

int wpg_header(const PictureShape& picture, FILE* out);
int wpg_image(const PictureShape& picture, const ImageRows& image, FILE* in, FILE* out);
int wpg_trailer(const PictureShape& picture, FILE* out);

// A record's type byte and content length in the short, medium or (when
// forced or needed) 6-byte long form, written at once. 1 on success.
int wpg_record_head(uint8_t type, uint32_t length, int force_long, FILE* out);

// Codes one prepared row as literal and run packets into `packets`, which
// has room for wpg_packed_row_limit(length) bytes; returns the bytes used.
size_t wpg_pack_row(const uint8_t* row, size_t length, uint8_t* packets);
size_t wpg_packed_row_limit(size_t length);
