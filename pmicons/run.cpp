#include "pmicons/run.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include "converter/command_line.h"
#include "converter/conversion_run.h"
#include "converter/format_table.h"
#include "converter/terminal_names.h"
#include "converter/writers/svg_document.h"
#include "host/created_files.h"
#include "host/directory.h"
#include "host/ending_signals.h"
#include "host/failure_code.h"
#include "host/output_file.h"
#include "host/picture_files.h"
#include "host/scratch_file.h"
#include "host/standard_options.h"
#include "host/terminal.h"
#include "icons/icon_export.h"
#include "pmicons/arguments.h"
#include "pmicons/messages.h"
#include "printmaster/icon_picture.h"

namespace {

PictureChoice picture_choice(ConversionJob& job) {
  choose_densities(job);
  PictureChoice choice;
  choice.format = job.requested_format != FORMAT_NONE ? job.requested_format : FORMAT_PNG;
  choice.x_density = job.x_density;
  choice.y_density = job.y_density;
  choice.reverse_video = job.reverse_video;
  return choice;
}

std::string folder_prefix(const std::string& folder) {
  if (folder.empty()) return "";
  const std::string host = host_file_name(folder);
  if (!is_directory(host)) pmicons_fail(not_a_folder_text(folder));
  const char last = host.back();
  return last == '/' || last == '\\' ? host : host + HOST_SEPARATOR;
}

// The icons asked for, each once, in the order first given (every icon
// when none was): walked a number at a time, so that a library of
// millions of icons takes no more than a bit for each.
struct ChosenIcons {
  const std::vector<IconRange>* ranges = nullptr;
  uint32_t count = 0;
  size_t range = 0;
  uint32_t next = 0;  // the next number of the range, 0 before its first
  std::vector<bool> taken;
};

ChosenIcons chosen_icons(const PmiconsRequest& request, uint32_t count) {
  for (const IconRange& range : request.ranges) {
    if (range.first == 0 || range.first > count) pmicons_fail(no_such_icon_text(range.first_text, count));
    if (range.last == 0 || range.last > count) pmicons_fail(no_such_icon_text(range.last_text, count));
  }
  ChosenIcons chosen;
  chosen.ranges = &request.ranges;
  chosen.count = count;
  if (!request.ranges.empty()) chosen.taken.assign(size_t{count} + 1, false);
  return chosen;
}

bool next_chosen(ChosenIcons& chosen, uint32_t& number) {
  if (chosen.ranges->empty()) {
    if (chosen.next == chosen.count) return false;
    number = ++chosen.next;
    return true;
  }
  while (chosen.range < chosen.ranges->size()) {
    const IconRange& range = (*chosen.ranges)[chosen.range];
    if (chosen.next == range.last) {
      chosen.next = 0;
      ++chosen.range;
      continue;
    }
    if (chosen.next == 0)
      chosen.next = range.first;
    else
      chosen.next = range.first <= range.last ? chosen.next + 1 : chosen.next - 1;
    if (chosen.taken[chosen.next]) continue;
    chosen.taken[chosen.next] = true;
    number = chosen.next;
    return true;
  }
  return false;
}

// One icon read from the library, with its picture's name.
struct IconFile {
  uint8_t shape[SHAPE_RECORD_LENGTH];
  bool drawn = false;
  std::string shown;  // "N-NAME", or "N", for the notes
  std::string path;
};

void read_icon_file(LibraryFiles& library, uint32_t number, const std::string& prefix, const char* extension,
                    IconFile& file) {
  IconNameRecord name;
  size_t length = 0;
  if (!read_icon(library, number, name, file.shape, length))
    pmicons_fail(library_fault_text(LibraryFault::Unreadable, library.shapes_path, system_failure_code()));
  file.drawn = icon_has_drawing(file.shape, length);
  file.shown = icon_file_base("", number, name).substr(1);
  file.path = prefix + icon_file_base(library.base, number, name) + "." + extension;
}

// Before anything is written: an icon given by number must have a
// drawing, and no picture's name may be taken (with /o, by a folder). Of every icon,
// those without a drawing are named on one line.
void check_icons(LibraryFiles& library, const PmiconsRequest& request, const std::string& prefix,
                 const char* extension) {
  ChosenIcons chosen = chosen_icons(request, library.icon_count);
  IconFile file;
  std::string left_out;
  uint32_t more = 0;
  for (uint32_t number; next_chosen(chosen, number);) {
    read_icon_file(library, number, prefix, extension, file);
    if (!file.drawn && !request.ranges.empty()) pmicons_fail(no_drawing_text(file.shown));
    if (!file.drawn && left_out.size() + file.shown.size() > LONGEST_LEFT_OUT_LIST)
      ++more;
    else if (!file.drawn)
      left_out += (left_out.empty() ? "" : ", ") + file.shown;
    if (file.drawn && !request.replace && name_exists(file.path)) pmicons_fail(file_there_text(file.path));
    if (file.drawn && request.replace && is_directory(file.path)) pmicons_fail(cant_create_text(file.path, EISDIR));
  }
  if (library.ignored_names > 0) pmicons_note(ignored_names_text(library));
  if (!left_out.empty()) pmicons_note(left_out_text(left_out, more));
}

// Writes one picture whole, or takes back what was made of it
// (host/output_file.h).
void write_file(const IconFile& file, const PictureChoice& choice, bool replace, FILE* scratch) {
  errno = 0;
  bool same_as_input = false;
  OutputFile out;
  if (!output_file_open(file.path, replace, nullptr, same_as_input, out))
    pmicons_fail(cant_create_text(file.path, system_failure_code()));
  char buffer[STREAM_BUFFER_SIZE];
  setvbuf(out.stream, buffer, _IOFBF, sizeof buffer);
  WriterFailure failure;
  svg_set_title(svg_title_from_file_name(file.path));  // an SVG is titled LIBRARY-N-NAME
  if (!write_icon_picture(file.shape, choice, scratch, out, failure)) {
    output_file_abandon(out);  // nothing once the file is finished
    if (failure.kind == FailureKind::NoMemory) pmicons_fail(no_memory_text(file.path));
    pmicons_fail(cant_write_text(file.path, format_entry(choice.format).writer_name, failure.code));
  }
  write_text(stdout, name_for_stream(file.path, stdout) + "\n");
}

}  // namespace

int run_pmicons(int argc, const char* const* argv) {
  const StandardOption option = standard_option(argc, argv);
  if (option == StandardOption::Version) return print_version("pmicons");
  if (argc <= 1 || option == StandardOption::Help) {
    for (const char* const* line = PMICONS_USAGE; *line != nullptr; ++line)
      write_text(stdout, std::string(*line) + "\n");
    return 0;
  }
  clean_up_on_ending_signals(created_files_remove);  // a picture cut off leaves nothing
  catch_ending_signals(nullptr, 0);
  PmiconsRequest request;
  parse_pmicons_arguments(argc, argv, request);
  const PictureChoice choice = picture_choice(request.job);
  const std::string prefix = folder_prefix(request.folder);

  LibraryFiles library;
  std::string culprit;
  const LibraryFault fault = open_library(request.library, library, culprit);
  if (fault != LibraryFault::None) pmicons_fail(library_fault_text(fault, culprit, system_failure_code()));
  const char* extension = format_entry(choice.format).extension;
  check_icons(library, request, prefix, extension);

  errno = 0;
  FILE* scratch = open_scratch_file();
  if (scratch == nullptr) pmicons_fail(no_scratch_text(system_failure_code()));
  char scratch_buffer[STREAM_BUFFER_SIZE];
  setvbuf(scratch, scratch_buffer, _IOFBF, sizeof scratch_buffer);
  ChosenIcons chosen = chosen_icons(request, library.icon_count);
  IconFile file;
  for (uint32_t number; next_chosen(chosen, number);) {
    read_icon_file(library, number, prefix, extension, file);
    if (file.drawn) write_file(file, choice, request.replace, scratch);
  }
  fclose(scratch);
  close_library(library);

  errno = 0;
  if (fflush(stdout) != 0 || ferror(stdout)) pmicons_fail(screen_failed_text(system_failure_code()));
  return 0;
}
