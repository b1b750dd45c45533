#include "extractor/dialogue.h"

#include <cfenv>
#include <cstdio>

#include "extractor/answers.h"
#include "extractor/console.h"
#include "extractor/directory_listing.h"
#include "extractor/fatal_report.h"
#include "extractor/record_file.h"

namespace {

const char LIBRARY_DIRECTORY[] = "c:\\PM\\";
const char LISTING_PATTERN[] = "c:\\PM\\*.SDR";
const char SHAPE_EXTENSION[] = ".SHP";
const char NAME_EXTENSION[] = ".SDR";
const char OUTPUT_NAMES[] = "icopik.SDR";
const char OUTPUT_SHAPES[] = "icopik.SHP";
constexpr int NAMES_PER_LINE = 4;

enum class Step { CheckLibrary, AskLibrary };

// Asks until the answer parses; "Redo from start" otherwise. End of input
// ends the program.
template <typename Parse>
void ask(const char* prompt, Parse parse) {
  for (;;) {
    check_break();
    console_write(prompt);
    std::string line;
    if (!console_read_line(line)) {
      check_break();
      fatal_report("Input past end of file");
    }
    if (parse(line)) return;
    console_line_end();
    console_write("Redo from start");
    console_line_end();
  }
}

// The number field of a listing entry: the number with its leading blank,
// three blanks in front, the last three characters kept.
std::string number_field(float counter) {
  char digits[32];
  snprintf(digits, sizeof digits, "    %.0f", static_cast<double>(counter));
  const std::string text = digits;
  return text.substr(text.size() - 3);
}

void list_icons(RecordFile& names, float& counter) {
  for (;;) {
    check_break();
    counter += 1.0f;
    int32_t k = 0;
    if (!record_number(counter, k)) fatal_report("Bad record number");
    names.read_record(k);
    if (names.at_end()) break;
    console_write(number_field(counter) + " ");
    console_write_record(names.buffer.data(), NAME_RECORD_LENGTH);
    if (std::fmod(counter, static_cast<float>(NAMES_PER_LINE)) == 0.0f) console_line_end();
  }
  console_line_end();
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
  if (rounded < 1.0f || rounded > 2147483647.0f) return false;
  k = static_cast<int32_t>(rounded);
  return true;
}

void run_dialogue(const std::string& tail) {
  console_set_colour(COLOUR_LIGHT_CYAN, COLOUR_BLUE);
  console_write("PrintMaster Icon files (.SDR and SHP) must be in subdirectory C:\\PM");
  console_line_end();
  float counter = 0.0f;
  console_set_colour(COLOUR_YELLOW, COLOUR_BLUE);

  std::string library = library_name_from_tail(tail);
  Step step = library.empty() ? Step::AskLibrary : Step::CheckLibrary;
  std::string path;
  for (;;) {
    check_break();
    if (step == Step::AskLibrary) {
      list_directory(LISTING_PATTERN);
      ask("WHICH FILE NAME (W/OUT EXTENSION)? ", [&](const std::string& line) { return parse_text_answer(line, library); });
      step = Step::CheckLibrary;
      continue;
    }
    path = LIBRARY_DIRECTORY + library;
    int16_t shape_present = 0;
    file_exists(path + SHAPE_EXTENSION + '\0', shape_present);
    if (shape_present) break;
    console_clear_screen();
    console_set_colour(COLOUR_LIGHT_RED, COLOUR_BLUE);
    console_write("File " + std::string(LIBRARY_DIRECTORY));
    console_write_host_text(library);
    console_write(" Does NOT EXIST");
    console_line_end();
    console_set_colour(COLOUR_YELLOW, COLOUR_BLUE);
    step = Step::AskLibrary;
  }

  RecordFile shapes, names;
  shapes.open(path + SHAPE_EXTENSION, SHAPE_RECORD_LENGTH);
  names.open(path + NAME_EXTENSION, NAME_RECORD_LENGTH);
  list_icons(names, counter);

  ask("WHICH ICON NUMBER? ", [&](const std::string& line) { return parse_number_answer(line, counter); });
  check_break();
  int32_t k = 0;
  if (!record_number(counter, k)) fatal_report("Bad record number");
  names.read_record(k);
  shapes.read_record(k);
  check_break();
  RecordFile output_names, output_shapes;
  output_names.open(OUTPUT_NAMES, NAME_RECORD_LENGTH);
  output_shapes.open(OUTPUT_SHAPES, SHAPE_RECORD_LENGTH);
  check_break();

  // Once begun, the copy is completed.
  console_set_colour(COLOUR_LIGHT_RED, COLOUR_BLUE);
  console_write("Writing ICOPIK.sdr and ICOPIK.shp containing ");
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
}
