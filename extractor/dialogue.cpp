#include "extractor/dialogue.h"

#include <cfenv>
#include <climits>
#include <cstdio>

#include "extractor/answers.h"
#include "extractor/directory_listing.h"
#include "extractor/fatal_report.h"
#include "extractor/record_file.h"
#include "host/console.h"
#include "host/created_files.h"

namespace {

const char LIBRARY_DIRECTORY[] = "c:\\PM\\";
const char LISTING_PATTERN[] = "c:\\PM\\*.SDR";
const char SHAPE_EXTENSION[] = ".SHP";
const char NAME_EXTENSION[] = ".SDR";
const char OUTPUT_NAMES[] = "icopik.SDR";
const char OUTPUT_SHAPES[] = "icopik.SHP";
constexpr int NAMES_PER_LINE = 4;

// Asks until the answer parses; REDO otherwise. End of input
// ends the program.
template <typename Parse>
void ask(const char* prompt, Parse parse) {
  for (;;) {
    check_break();
    console_write(prompt);
    std::string line;
    if (!console_read_line(line)) {
      check_break();
      fatal_report(Fatal::InputPastEnd);
    }
    if (parse(line)) return;
    console_line_end();
    console_write(REDO);
    console_line_end();
  }
}

// The number field of a listing entry: at least three columns, the number
// right-aligned, then a blank. Made by hand: a listing may run to millions.
std::string listing_number(int32_t count) {
  char digits[12];
  size_t at = sizeof digits;
  digits[--at] = ' ';
  for (uint32_t n = static_cast<uint32_t>(count); n != 0 || at == sizeof digits - 1; n /= 10)
    digits[--at] = static_cast<char>('0' + n % 10);
  while (at > sizeof digits - 4) digits[--at] = ' ';
  return std::string(digits + at, sizeof digits - at);
}

// Lists the whole name records, each as its number in at least three
// columns, a blank and the 16 bytes; a line end after every fourth entry.
// Returns how many were listed.
int32_t list_icons(RecordFile& names) {
  int32_t count = 0;
  for (;;) {
    check_break();
    if (count == INT32_MAX) fatal_report(Fatal::BadRecordNumber);
    names.read_record(count + 1);
    if (names.at_end()) break;
    ++count;
    console_write(listing_number(count));
    console_write_record(names.buffer.data(), NAME_RECORD_LENGTH);
    if (count % NAMES_PER_LINE == 0) console_line_end();
  }
  console_line_end();
  return count;
}

// Refuses an output library that is, under any name or link, one of the
// files of the library it is copied from (the copy would overwrite it), or
// whose two files are one: the shape would overwrite the name.
void check_outputs_are_new(const RecordFile* outputs[2], const RecordFile* inputs[2]) {
  for (int o = 0; o < 2; ++o)
    for (int l = 0; l < 2; ++l)
      if (same_file(*outputs[o], *inputs[l])) fatal_report(Fatal::OutputIsInput);
  if (same_file(*outputs[0], *outputs[1])) fatal_report(Fatal::PathFileAccess);
}

// Shows why the library named was not found: the screen cleared, the
// path in light red.
void report_missing_library(const std::string& library) {
  console_clear_screen();
  console_set_colour(COLOUR_LIGHT_RED, COLOUR_BLUE);
  console_write(NOT_FOUND_BEFORE + std::string(LIBRARY_DIRECTORY));
  console_write_host_text(library);
  console_write(NOT_FOUND_AFTER);
  console_line_end();
  console_set_colour(COLOUR_YELLOW, COLOUR_BLUE);
}

// The library path ("c:\PM\" and the name) of the first library whose
// shape file is there: the one the command tail names, else the ones the
// user is asked for until one is.
std::string choose_library(const std::string& tail) {
  std::string library = library_name_from_tail(tail);
  bool ask_first = library.empty();
  for (;;) {
    check_break();
    if (ask_first) {
      list_directory(LISTING_PATTERN);
      ask(FILE_PROMPT, [&](const std::string& line) { return parse_text_answer(line, library); });
    }
    const std::string path = LIBRARY_DIRECTORY + library;
    if (library_file_exists(path + SHAPE_EXTENSION)) return path;
    report_missing_library(library);
    ask_first = true;
  }
}

// Lists the library's icons and asks for one; returns its record number,
// that of a listed icon (nothing else is there to copy).
int32_t choose_icon(RecordFile& names) {
  const int32_t listed = list_icons(names);
  float counter = 0.0f;
  ask(ICON_PROMPT, [&](const std::string& line) { return parse_number_answer(line, counter); });
  check_break();
  int32_t k = 0;
  if (!record_number(counter, k) || k > listed) fatal_report(Fatal::BadRecordNumber);
  return k;
}

// Copies icon k into icopik.SDR and icopik.SHP, both opened and checked
// before either is written; once begun, the copy is completed.
void copy_icon(RecordFile& names, RecordFile& shapes, int32_t k) {
  names.read_record(k);
  shapes.read_record(k);
  if (shapes.at_end()) fatal_report(Fatal::InputPastEnd);  // a damaged library
  check_break();
  RecordFile output_names, output_shapes;
  output_names.open(OUTPUT_NAMES, NAME_RECORD_LENGTH);
  output_shapes.open(OUTPUT_SHAPES, SHAPE_RECORD_LENGTH);
  const RecordFile* outputs[2] = {&output_names, &output_shapes};
  const RecordFile* inputs[2] = {&names, &shapes};
  check_outputs_are_new(outputs, inputs);
  if (!output_names.writable || !output_shapes.writable) fatal_report(Fatal::PathFileAccess);
  check_break();

  console_set_colour(COLOUR_LIGHT_RED, COLOUR_BLUE);
  console_write(WRITING);
  console_write_record(names.buffer.data(), NAME_RECORD_LENGTH);
  console_line_end();
  IconNameRecord name;
  std::copy(names.buffer.begin(), names.buffer.end(), name.bytes);
  const IconNameRecord output_name = make_output_name(name);
  std::copy(output_name.bytes, output_name.bytes + NAME_RECORD_LENGTH, output_names.buffer.begin());
  output_shapes.buffer = shapes.buffer;
  output_names.write_record(1);
  output_shapes.write_record(1);
  close_all();
  created_files_keep();  // both whole: from here on the run's outputs
}

}  // namespace

std::string library_name_from_tail(const std::string& tail) {
  size_t at = 0;
  while (at < tail.size() && tail[at] == ' ') ++at;
  std::string name;
  for (; at < tail.size() && tail[at] != '\r' && tail[at] != '\0'; ++at) {
    const char c = tail[at];
    name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return name;
}

std::string command_tail(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) tail += std::string(" ") + argv[i];
  return tail;
}

bool record_number(float counter, int32_t& k) {
  if (!std::isfinite(counter)) return false;
  std::fesetround(FE_TONEAREST);
  const float rounded = std::nearbyint(counter);
  // 2^31 itself is a float; anything from there on would overflow the cast.
  if (rounded < 1.0f || rounded >= 2147483648.0f) return false;
  k = static_cast<int32_t>(rounded);
  return true;
}

void run_dialogue(const std::string& tail) {
  console_set_colour(COLOUR_LIGHT_CYAN, COLOUR_BLUE);
  console_write(NOTICE);
  console_line_end();
  console_set_colour(COLOUR_YELLOW, COLOUR_BLUE);
  const std::string path = choose_library(tail);
  RecordFile shapes, names;
  shapes.open(path + SHAPE_EXTENSION, SHAPE_RECORD_LENGTH);
  names.open(path + NAME_EXTENSION, NAME_RECORD_LENGTH);
  const int32_t k = choose_icon(names);
  copy_icon(names, shapes, k);
}
