// The converter's run record.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "converter/format_table.h"

struct ConversionJob {
  std::string input_name;
  std::string output_name;
  int16_t given_x_density = 0;  // 0: not given
  int16_t given_y_density = 0;
  uint16_t x_density = 0;
  uint16_t y_density = 0;
  OutputFormat requested_format = FORMAT_NONE;
  OutputFormat format = FORMAT_WPG;
  bool reverse_video = false;
  int names_seen = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  FILE* input = nullptr;
  FILE* output = nullptr;
  char* input_buffer = nullptr;
  char* output_buffer = nullptr;
  uint32_t natural_width = 0;  // thousandths of an inch
  uint32_t natural_height = 0;
};

// Size of each stream's buffer.
constexpr size_t STREAM_BUFFER_SIZE = 8192;
