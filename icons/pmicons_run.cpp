#include "icons/pmicons_run.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include "converter/command_line.h"
#include "converter/conversion_run.h"
#include "converter/format_table.h"
#include "converter/terminal_names.h"
#include "host/directory.h"
#include "host/failure_code.h"
#include "host/picture_files.h"
#include "host/scratch_file.h"
#include "host/standard_options.h"
#include "host/terminal.h"
#include "icons/icon_export.h"
#include "icons/icon_picture.h"
#include "icons/pmicons_arguments.h"
#include "icons/pmicons_messages.h"

namespace {

// One picture to write: its icon, its shape record and its file.
struct IconFile {
  uint32_t number;
  std::vector<uint8_t> shape;
  std::string path;
};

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

// The icons asked for, in the order given; every icon when none was.
std::vector<uint32_t> chosen_numbers(const PmiconsRequest& request, uint32_t count) {
  std::vector<uint32_t> numbers;
  if (request.ranges.empty())
    for (uint32_t k = 1; k <= count; ++k) numbers.push_back(k);
  for (const IconRange& range : request.ranges) {
    for (uint32_t k : {range.first, range.last})
      if (k == 0 || k > count) pmicons_fail(no_such_icon_text(k, count));
    const int step = range.first <= range.last ? 1 : -1;
    for (uint32_t k = range.first;; k = static_cast<uint32_t>(static_cast<int64_t>(k) + step)) {
      numbers.push_back(k);
      if (k == range.last) break;
    }
  }
  return numbers;
}

// Each chosen icon with its file's name. An icon given by number must have
// a drawing; of every icon, those without one are left out and named.
std::vector<IconFile> icon_files(LibraryFiles& library, const PmiconsRequest& request, const std::string& prefix,
                                 const char* extension) {
  std::vector<IconFile> files;
  std::string left_out;
  for (uint32_t number : chosen_numbers(request, library.icon_count)) {
    IconNameRecord name;
    IconFile file{number, std::vector<uint8_t>(SHAPE_RECORD_LENGTH), ""};
    size_t length = 0;
    if (!read_icon(library, number, name, file.shape.data(), length))
      pmicons_fail(library_fault_text(LibraryFault::Unreadable, library.shapes_path, system_failure_code()));
    const std::string shown = icon_file_base("", number, name).substr(1);  // "N-NAME", for the notes
    if (!icon_has_drawing(file.shape.data(), length)) {
      if (!request.ranges.empty()) pmicons_fail(no_drawing_text(number, shown));
      left_out += (left_out.empty() ? "" : ", ") + shown;
      continue;
    }
    file.path = prefix + icon_file_base(library.base, number, name) + "." + extension;
    files.push_back(file);
  }
  if (!left_out.empty()) write_text(stderr, "pmicons: " + left_out_text(left_out) + "\n");
  return files;
}

// Nothing is written unless every picture can be: no name may be taken.
void check_names_free(const std::vector<IconFile>& files) {
  for (const IconFile& file : files)
    if (name_exists(file.path)) pmicons_fail(file_there_text(file.path));
}

// Flushes and closes; false when any write the stream saw failed.
bool close_picture(FILE* out) {
  errno = 0;
  const bool failed = fflush(out) != 0 || ferror(out);
  const int code = errno;
  const bool closed = fclose(out) == 0;
  if (failed) errno = code;
  return closed && !failed;
}

void write_file(const IconFile& file, const PictureChoice& choice, bool replace, FILE* scratch) {
  errno = 0;
  bool same_as_input = false;
  FILE* out = replace ? open_output_file(file.path, scratch, same_as_input) : create_new_file(file.path);
  if (out == nullptr) pmicons_fail(cant_create_text(file.path, system_failure_code()));
  char buffer[STREAM_BUFFER_SIZE];
  setvbuf(out, buffer, _IOFBF, sizeof buffer);
  IconPictureFailure failure;
  bool ok = write_icon_picture(file.shape.data(), choice, scratch, out, failure);
  int code = failure.code;
  if (!close_picture(out) && ok) {
    ok = false;
    code = system_failure_code();
  }
  if (!ok) {
    remove(file.path.c_str());  // no half picture is left behind
    if (failure.no_memory) pmicons_fail(no_memory_text(file.path));
    pmicons_fail(cant_write_text(file.path, format_writer(choice.format).name, code));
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
  PmiconsRequest request;
  parse_pmicons_arguments(argc, argv, request);
  const PictureChoice choice = picture_choice(request.job);
  const std::string prefix = folder_prefix(request.folder);

  LibraryFiles library;
  std::string culprit;
  const LibraryFault fault = open_library(request.library, library, culprit);
  if (fault != LibraryFault::None) pmicons_fail(library_fault_text(fault, culprit, system_failure_code()));
  const std::vector<IconFile> files = icon_files(library, request, prefix, format_extension(choice.format));
  close_library(library);
  if (!request.replace) check_names_free(files);

  errno = 0;
  FILE* scratch = open_scratch_file();
  if (scratch == nullptr) pmicons_fail(no_scratch_text(system_failure_code()));
  char scratch_buffer[STREAM_BUFFER_SIZE];
  setvbuf(scratch, scratch_buffer, _IOFBF, sizeof scratch_buffer);
  for (const IconFile& file : files) write_file(file, choice, request.replace, scratch);
  fclose(scratch);

  errno = 0;
  if (fflush(stdout) != 0 || ferror(stdout)) pmicons_fail(screen_failed_text(system_failure_code()));
  return 0;
}
