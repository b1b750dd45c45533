/*
 * Turns the command line into one thumbnail file. run_thumbnailer tells from the input's first
 * bytes, and then its name, what it holds; take_art or take_library fills a PictureRows, and
 * write_thumbnail pulls rows through the averaging into the PNG writer. Errors end the program
 * from wherever they occur, so the file-wide pointer `unfinished` tells the exit handler whether
 * an output has to be taken back.
 */
#include "thumbnailer/thumbnail_run.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "converter/art_source.h"
#include "converter/conversion_job.h"
#include "converter/writers/png_stream.h"
#include "converter/writers/write_all.h"
#include "host/created_files.h"
#include "host/directory.h"
#include "host/ending_signals.h"
#include "host/failure_code.h"
#include "host/output_file.h"
#include "host/picture_files.h"
#include "host/standard_options.h"
#include "host/terminal.h"
#include "icons/library_files.h"
#include "thumbnailer/block_average.h"
#include "thumbnailer/messages.h"
#include "thumbnailer/shape_sheet.h"

namespace {

constexpr uint32_t DEFAULT_SIZE = 256;
constexpr uint8_t GREY_DEPTH = 8;

// The run's two files, for the way out.
struct Thumbnail {
  std::string input_name;
  std::string output_name;
  uint32_t size = DEFAULT_SIZE;
  FILE* input = nullptr;
  OutputFile output;
  // The streams use these two buffers until they are closed, so the struct must outlive both
  // streams.
  char input_buffer[STREAM_BUFFER_SIZE];
  char output_buffer[STREAM_BUFFER_SIZE];
};

// The run whose OUTPUT is not whole yet: on every way out but the good
// one, what it made of the file is taken back (host/output_file.h).
Thumbnail* unfinished = nullptr;

void abandon_unfinished_output() {
  if (unfinished != nullptr) output_file_abandon(unfinished->output);
}

// A PNG write that failed, told by the writers' failure record: no memory
// for the stream's buffers, or the system's code of the failed write.
[[noreturn]] void fail_writing(const Thumbnail& run) {
  // Reads the shared failure record, so callers clear it before the writing step; a stale record
  // would give the wrong reason.
  if (stage_failure.kind == FailureKind::NoMemory) thumbnailer_fail(no_memory_for_text(run.output_name));
  thumbnailer_fail(output_not_written_text(run.output_name, stage_failure.code));
}

bool parse_size(const char* text, uint32_t& size) {
  char* end = nullptr;
  errno = 0;
  const unsigned long value = strtoul(text, &end, 10);
  // Refuses text without digits, trailing characters as in "256x", and values out of range. The
  // minus sign needs its own test because strtoul accepts it and wraps the value: with a 64-bit
  // unsigned long, "-18446744073709551615" would become 1.
  if (end == text || *end != '\0' || errno != 0 || value < 1 || value > 65535 || text[0] == '-') return false;
  size = static_cast<uint32_t>(value);
  return true;
}

void parse_arguments(int argc, const char* const* argv, Thumbnail& run) {
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // Takes the size from the next argument; a final "-s" with nothing after it is counted among
    // the names instead. When the option is repeated, the last size holds.
    if (argument == "-s" && i + 1 < argc) {
      if (!parse_size(argv[++i], run.size)) thumbnailer_fail(bad_size_text(argv[i]));
    } else if (argument.size() > 2 && argument.compare(0, 2, "-s") == 0) {
      // The joined form, such as "-s128".
      if (!parse_size(argument.c_str() + 2, run.size)) thumbnailer_fail(bad_size_text(argument.substr(2)));
    } else {
      names.push_back(argument);
    }
  }
  if (names.size() != 2) thumbnailer_fail(THUMBNAILER_USAGE);
  run.input_name = names[0];
  run.output_name = names[1];
}

void open_input(Thumbnail& run) {
  if (is_directory(run.input_name)) thumbnailer_fail(folder_given_text(run.input_name));
  errno = 0;
  run.input = open_input_file(run.input_name);
  if (run.input == nullptr) thumbnailer_fail(cant_open_text(run.input_name, system_failure_code()));
  // setvbuf has to come before the first read from the stream.
  setvbuf(run.input, run.input_buffer, _IOFBF, STREAM_BUFFER_SIZE);
}

void open_output(Thumbnail& run) {
  bool same_as_input = false;
  errno = 0;
  const bool opened = output_file_open(run.output_name, true, run.input, same_as_input, run.output);
  if (same_as_input) thumbnailer_fail(output_is_input_text(run.output_name));
  if (!opened) thumbnailer_fail(output_not_made_text(run.output_name, system_failure_code()));
  // Set only once the output is open, so a refused or failed opening leaves the exit handler
  // nothing to abandon.
  unfinished = &run;
  setvbuf(run.output.stream, run.output_buffer, _IOFBF, STREAM_BUFFER_SIZE);
}

// The picture's rows, 1 bit a pixel and 1 black: from the ART stream as
// every writer fetches them, or from a sheet of icons.
struct PictureRows {
  uint32_t width = 0;
  uint32_t height = 0;
  ArtRowLayout layout{};  // of an ART picture
  const ShapeSheet* sheet = nullptr;
  uint32_t y = 0;
};

bool next_row(PictureRows& rows, FILE* in, uint8_t* row) {
  if (rows.sheet != nullptr) {
    // Drawing from memory cannot fail; y moves on by itself, so rows can only be asked for in
    // order, at most `height` times.
    shape_sheet_row(*rows.sheet, rows.y++, row);
    return true;
  }
  // ART stores 0 for black while the averaging counts 1 bits as black, hence the inversion.
  return art_fetch_row(in, row, rows.layout, art_finish_for(ART_INVERT_INPUT, 0, 1));
}

// Expects the input to stand at its first pixel row when it is an ART picture, which reading
// exactly the header in run_thumbnailer provides.
void write_thumbnail(Thumbnail& run, PictureRows& rows) {
  const ThumbnailSize size = thumbnail_size(rows.width, rows.height, run.size);
  BlockAverage average;
  block_average_begin(average, rows.width, rows.height, size);
  std::vector<uint8_t> row((rows.width + 7) / 8 + 1), line(size.width + 1u);
  // Each PNG line starts with its filter byte. The grey levels go in from line.data() + 1, so this
  // one setting serves every line.
  line[0] = PNG_FILTER_NONE;
  // Opened only now, after the input has been accepted, so a file that is no picture leaves an
  // existing output untouched.
  open_output(run);
  PngLines lines;
  stage_failure_clear();
  if (!png_write_start(size.width, size.height, GREY_DEPTH, run.output.stream) ||
      !png_lines_begin(lines, run.output.stream))
    fail_writing(run);
  for (uint32_t y = 0; y < rows.height; ++y) {
    // Cleared for each row, because the code decides the message below: non-zero means a read
    // error, 0 means the file ended before its last row.
    stage_failure_clear();
    if (!next_row(rows, run.input, row.data())) {
      const int code = stage_failure.code;
      thumbnailer_fail(code != 0 ? cant_read_text(run.input_name, code) : rows_cut_text(run.input_name));
    }
    // Most rows of a much larger picture only add to the counters; a PNG line is written only when
    // a block row is complete.
    if (block_average_row(average, row.data(), line.data() + 1) && !png_lines_add(lines, line.data(), line.size()))
      fail_writing(run);
  }
  stage_failure_clear();
  // The end of the PNG is written only if the last lines went out; the line buffers are released
  // either way.
  const bool ended = png_lines_finish(lines) && png_write_end(run.output.stream);
  png_lines_release(lines);
  if (!ended) fail_writing(run);
  // A failure here still counts: `unfinished` is still set, so the output is taken back.
  const int code = output_file_finish(run.output);
  if (code != 0) thumbnailer_fail(output_not_written_text(run.output_name, code));
}

// An ART picture: its header read and checked.
void take_art(Thumbnail& run, const ArtHeader& art, PictureRows& rows) {
  rows.width = art_width(art);
  rows.height = art_height(art);
  // A zero side must stop here, as the block sizes are worked out by dividing by the thumbnail's
  // sides.
  if (rows.width == 0 || rows.height == 0) thumbnailer_fail(empty_picture_text(run.input_name));
  rows.layout = art_row_layout(art_width(art), ART_EVEN_PADDED_ROWS);
}

void take_library(Thumbnail& run, ShapeSheet& sheet, PictureRows& rows) {
  errno = 0;
  // Goes back to the start, because the bytes already read as a possible ART header belong to the
  // first shape record.
  if (fseek(run.input, 0, SEEK_SET) != 0 || !read_shape_sheet(run.input, sheet))
    thumbnailer_fail(cant_read_text(run.input_name, system_failure_code()));
  if (sheet.count == 0) thumbnailer_fail(no_shape_text(run.input_name));
  // Keeps a pointer only, so the caller's sheet must live until the last row is drawn.
  rows.sheet = &sheet;
  rows.width = sheet.width;
  rows.height = sheet.height;
}

}  // namespace

int run_thumbnailer(int argc, const char* const* argv) {
  const StandardOption option = standard_option(argc, argv);
  if (option == StandardOption::Version) return print_version("pubcvt-thumbnailer");
  if (option == StandardOption::Help)
    return write_text(stdout, std::string(THUMBNAILER_USAGE) + "\n" + THUMBNAILER_USAGE_MORE) ? 0 : 1;
  static Thumbnail run;  // lives until the exit handler has run
  // Registered before anything can fail, so every later thumbnailer_fail passes through it.
  atexit(abandon_unfinished_output);
  clean_up_on_ending_signals(created_files_remove);
  catch_ending_signals(nullptr, 0);
  parse_arguments(argc, argv, run);
  open_input(run);

  ArtHeader head;
  errno = 0;
  const size_t got = fread(head.bytes, 1, ART_HEADER_SIZE, run.input);
  // A failed read and an empty file both give 0 bytes; ferror tells them apart.
  if (got == 0 && ferror(run.input)) thumbnailer_fail(cant_read_text(run.input_name, system_failure_code()));
  if (got == 0) thumbnailer_fail(empty_file_text(run.input_name));
  PictureRows rows;
  ShapeSheet sheet;
  // The order of the tests matters. Content comes first, so a library is recognised under any
  // name; the name comes before the length, so a short file named as a shape file is called no
  // library rather than a cut ART picture. Each refusing branch ends the program, so past this
  // chain `rows` is filled in.
  if (got >= 3 && icon_has_shape_head(head.bytes))
    take_library(run, sheet, rows);
  else if (names_a_shape_file(run.input_name))  // a GIS shapefile is *.shp too
    thumbnailer_fail(not_a_library_text(run.input_name));
  else if (got < ART_HEADER_SIZE)
    thumbnailer_fail(header_cut_text(run.input_name, got));
  else if (art_header_is_valid(head))
    take_art(run, head, rows);
  else
    thumbnailer_fail(neither_text(run.input_name));

  write_thumbnail(run, rows);
  // The output is whole from here on; without this the exit handler would abandon it.
  unfinished = nullptr;
  fclose(run.input);
  return 0;
}
