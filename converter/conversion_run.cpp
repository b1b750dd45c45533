#include "converter/conversion_run.h"

#include <cerrno>
#include <cstdlib>

#include "converter/art_source.h"
#include "converter/command_line.h"
#include "converter/fatal_error.h"
#include "converter/format_table.h"
#include "converter/help_pages.h"
#include "converter/messages.h"
#include "converter/standard_output.h"
#include "converter/terminal_names.h"
#include "converter/writer_run.h"
#include "converter/writers/svg_document.h"
#include "converter/writers/write_all.h"
#include "host/picture_files.h"
#include "host/standard_options.h"
#include "host/stream_close.h"

namespace {

constexpr uint16_t DEFAULT_DENSITY = 72;

// Gives the stream a caller-owned buffer; without one it keeps its own.
char* attach_buffer(FILE* stream) {
  char* buffer = static_cast<char*>(malloc(STREAM_BUFFER_SIZE));
  if (buffer != nullptr) setvbuf(stream, buffer, _IOFBF, STREAM_BUFFER_SIZE);
  return buffer;
}

void open_input(ConversionJob& job) {
  errno = 0;
  job.input = open_input_file(job.input_name);
  if (job.input == nullptr) fatal_error(failure_code(), Cause::CantUse, job.input_name);
  job.input_buffer = attach_buffer(job.input);
}

void read_header(ConversionJob& job) {
  ArtHeader header;
  errno = 0;
  if (fread(header.bytes, 1, ART_HEADER_SIZE, job.input) != ART_HEADER_SIZE) {
    if (!ferror(job.input)) errno = 0;
    fatal_error(failure_code(), Cause::CantReadHeader, job.input_name);
  }
  if (!art_header_is_valid(header)) fatal_error(ERROR_NOT_ART, Cause::NotArt, job.input_name);
  job.width = art_width(header);
  job.height = art_height(header);
  if (job.width == 0) fatal_error(ERROR_NO_WIDTH, Cause::NoWidth, job.input_name);
  // No decoder opens a file of no rows, and PCX's last row number would wrap.
  if (job.height == 0) fatal_error(ERROR_NO_HEIGHT, Cause::NoHeight, job.input_name);
}

void open_output(ConversionJob& job) {
  bool same_as_input = false;
  job.output = open_output_file(job.output_name, job.input, same_as_input);
  if (same_as_input) fatal_error(ERROR_SAME_FILE, Cause::SameFile, job.output_name);
  if (job.output == nullptr) fatal_error(failure_code(), Cause::CantUse, job.output_name);
  job.output_buffer = attach_buffer(job.output);
}

// A failed stage is reported by its failure: no memory is error 101 with
// no name, a failed read or write the system's code, else 102.
[[noreturn]] void report_failure(const WriterFailure& failure, const FormatEntry& format, const ConversionJob& job) {
  if (failure.kind == FailureKind::NoMemory) fatal_error(ERROR_NO_MEMORY, Cause::NoMemory, "");
  const int code = failure.code != 0 ? failure.code : ERROR_NO_SYSTEM_CODE;
  fatal_error(code, stage_text(format.writer_name, failure.stage), job.output_name);
}

void print_summary(ConversionJob& job) {
  screen_printf(SUMMARY_LINE, unsigned{job.width}, unsigned{job.height},
                name_for_stream(job.input_name, stdout).c_str(), name_for_stream(job.output_name, stdout).c_str());
  job.natural_width = uint32_t{job.width} * 1000u / job.x_density;
  job.natural_height = uint32_t{job.height} * 1000u / job.y_density;
  screen_printf(NATURAL_SIZE_LINE, job.natural_width / 1000, job.natural_width % 1000, job.natural_height / 1000,
                job.natural_height % 1000);
}

// The summary goes out once the header is written.
bool summary_after_header(void* job, WriterFailure&) {
  print_summary(*static_cast<ConversionJob*>(job));
  return true;
}

// The output closed, whatever happens, so never again by the error routine.
int close_job_output(void* context) {
  ConversionJob& job = *static_cast<ConversionJob*>(context);
  FILE* output = job.output;
  job.output = nullptr;
  return close_output(output);
}

void release_streams(ConversionJob& job) {
  free(job.output_buffer);
  fclose(job.input);
  job.input = nullptr;
  free(job.input_buffer);
}

// A standard output that could not take the banner, help or summary is a
// failure too, reported once the converted file is complete and closed.
int check_screen() {
  const int code = screen_failure_code();
  if (code != 0) fatal_error(code, Cause::CantWriteScreen, SCREEN_NAME);
  return 0;
}

}  // namespace

// Closing flushes the last buffered bytes: a failure there, or any write
// the stream saw fail, is the trailer's.
int close_output(FILE* output) { return stream_close(output, ERROR_NO_SYSTEM_CODE); }

void choose_densities(ConversionJob& job) {
  int16_t x = job.given_x_density != 0 ? job.given_x_density : job.given_y_density;
  job.x_density = x != 0 ? static_cast<uint16_t>(x) : DEFAULT_DENSITY;
  job.y_density = job.given_y_density != 0 ? static_cast<uint16_t>(job.given_y_density) : job.x_density;
}

int run_conversion(int argc, const char* const* argv) {
  const StandardOption option = standard_option(argc, argv);
  if (option == StandardOption::Version) return print_version("pubcvt");
  screen_printf("%s\n\n", BANNER);
  if (argc <= 1 || option == StandardOption::Help) {
    show_help_pages(option != StandardOption::Help);
    return check_screen();
  }
  ConversionJob job;
  fatal_error_watch_streams(&job.input, &job.output);
  parse_arguments(argc, argv, job);

  open_input(job);
  read_header(job);
  choose_densities(job);
  open_output(job);

  const FormatEntry& format = format_entry(job.format);
  svg_set_title(svg_title_from_file_name(job.input_name));  // an SVG names its picture
  const WriterJob writing{
      &format,
      PictureShape(PictureSize(job.width, job.height), PictureDensity(job.x_density, job.y_density)),
      art_image_rows(job.reverse_video),
      job.input,
      job.output,
      summary_after_header,
      close_job_output,
      &job};
  WriterFailure failure;
  if (!run_writer(writing, failure)) report_failure(failure, format, job);
  release_streams(job);
  fatal_error_watch_streams(nullptr, nullptr);
  return check_screen();
}
