// pmicons' command line: pubcvt's switches (/f, /x, /y, /v), /o, the
// library, icon numbers and ranges, and a folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "converter/conversion_job.h"

struct IconRange {
  uint32_t first;
  uint32_t last;                      // first when one number was given
  std::string first_text, last_text;  // as typed, for the messages
};

struct PmiconsRequest {
  ConversionJob job;  // the switches as pubcvt keeps them
  bool replace = false;
  std::string library;
  std::string folder;  // empty: the current folder
  std::vector<IconRange> ranges;
};

// "12" or "3-7" as a range; false for anything else (a name). A number too
// large for 32 bits is taken as the largest, so that it is no icon; its
// text stays as typed.
bool parse_icon_range(const std::string& text, IconRange& range);

// Fills the request. The first name is the library; every later one that
// is a number or a range picks icons, any other is the folder. Ends the
// program on an unknown switch (pubcvt's error 100) or a second folder.
void parse_pmicons_arguments(int argc, const char* const* argv, PmiconsRequest& request);
