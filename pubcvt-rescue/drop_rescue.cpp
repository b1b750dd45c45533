#include "pubcvt-rescue/drop_rescue.h"

#include <cstdio>
#include <cstring>
#include <set>

#include "converter/command_line.h"
#include "host/child_runs.h"
#include "host/directory.h"
#include "host/rescue_folders.h"
#include "host/stream_close.h"
#include "host/terminal_text.h"
#include "printmaster/icon_picture.h"
#include "pubcvt-rescue/disk_unpack.h"
#include "pubcvt-rescue/messages.h"
#include "pubcvt-rescue/rescue_jobs.h"
#include "rescue/drop_plan.h"
#include "rescue/not_converted.h"
#include "rescue/output_names.h"
#include "rescue/picture_sentences.h"

void (*rescue_job_done)() = nullptr;

namespace {

constexpr size_t SENTENCE_HEAD = 512;

bool copy_file(const std::string& from, const std::string& to) {
  FILE* in = fopen(from.c_str(), "rb");
  if (in == nullptr) return false;
  FILE* out = fopen(to.c_str(), "wb");
  bool ok = out != nullptr;
  char buffer[8192];
  size_t got = 0;
  while (ok && (got = fread(buffer, 1, sizeof buffer, in)) > 0) ok = fwrite(buffer, 1, got, out) == got;
  ok = ok && !ferror(in);
  fclose(in);
  if (out != nullptr) ok = fclose(out) == 0 && ok;
  return ok;
}

// Every text `what` in `text` replaced by `with`.
std::string replaced(std::string text, const std::string& what, const std::string& with) {
  if (what.empty()) return text;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// Makes the folders of `path` below `root` that are not there.
bool make_parents(const std::string& root, const std::string& path) {
  for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string folder = root + "/" + path.substr(0, slash);
    if (!make_folder(folder) && !is_folder(folder)) return false;
  }
  return true;
}

// Moves a finished file to its place in the output folder.
bool place(const std::string& from, const std::string& root, const std::string& path) {
  return make_parents(root, path) && std::rename(from.c_str(), (root + "/" + path).c_str()) == 0;
}

struct Workspace {
  std::string folder;  // this drop's part of the scratch folder
  int next = 0;
  std::string fresh(const std::string& what) { return folder + "/" + what + std::to_string(next++); }
};

// Opens every archive of the plan, those found inside them too. False
// when an ending signal came; `no_seven_zip` when 7zz is not there.
bool open_archives(DropPlan& plan, Workspace& space, bool& no_seven_zip) {
  uint64_t held = 0;
  for (size_t i = 0; i < plan.archives.size(); ++i) {
    const ArchiveToOpen archive = plan.archives[i];
    const std::string into = space.fresh("d");
    if (!make_folder(into)) {
      archive_not_opened(plan, archive.label, ARCHIVE_NO_SCRATCH_ROOM);
      continue;
    }
    const UnpackedDisk disk = unpack_disk(archive.source, into, archive.depth, held);
    if (ending_signal_noticed() != 0) return false;
    no_seven_zip = no_seven_zip || disk.no_seven_zip;
    held += disk.bytes;
    if (disk.no_archive) {
      ++plan.skipped;
      continue;
    }
    if (!disk.opened) {
      archive_not_opened(plan, archive.label, disk.failure);
      continue;
    }
    ArchiveToOpen listed = archive;
    listed.streamed = disk.streamed;
    take_members(plan, listed, disk.members, disk.refused, disk.skipped);
  }
  plan.archives.clear();
  return true;
}

}  // namespace

namespace {

// The plan of an input: what it is, and what was found in it.
DropPlan plan_of(const DropInput& input) {
  DropPlan plan;
  plan.label = input.label;
  if (input.kind == DropKind::Archive) {
    plan.archives.push_back({input.label, "", input.label, input.paths[0], 1});
  } else if (input.kind == DropKind::Folder) {
    std::vector<std::string> files;
    std::vector<FoundMember> members;
    if (!files_below(input.paths[0], files)) archive_not_opened(plan, input.label, FOLDER_NOT_READ);
    for (const std::string& file : files)
      if (!is_mac_resource(file)) members.push_back({file, input.paths[0] + "/" + file});
    take_members(plan, {input.label, input.label, input.label, input.paths[0], 1}, members, {}, 0);
  } else {
    for (const std::string& path : input.paths) take_single_file(plan, {file_part(path), "", path});
  }
  return plan;
}

// pubcvt's run of one picture, into the scratch folder. pubcvt reads a
// name as DOS would ("\\" between folders, NAME.art for a name without an
// extension) and an SVG takes its title from it: a member unpacked is moved,
// and a file of the user's whose name is not the one pubcvt is to read is
// copied, into a folder of its own under the name the page gives it.
RescueJob picture_job(const FoundFile& picture, const RescueSettings& settings, Workspace& space, std::string& output) {
  std::string input = picture.source;
  const std::string name = program_input_name(picture.name);
  const std::string folder = space.fresh("p");
  const std::string own = folder + "/" + name;
  if (input.rfind(settings.scratch + "/", 0) == 0) {
    if (make_folder(folder) && std::rename(input.c_str(), own.c_str()) == 0) input = own;
  } else if (name != picture.name || input.find('\\') != std::string::npos) {
    if (make_folder(folder) && copy_file(input, own)) input = own;
  }
  output = space.fresh("o") + "." + format_entry(settings.format).extension;
  RescueJob job;
  job.arguments = {"pubcvt"};  // the format from /f, else from the output's extension
  job.arguments.insert(job.arguments.end(), settings.switches.begin(), settings.switches.end());
  job.arguments.insert(job.arguments.end(), {"--", input, output});
  return job;
}

// The name pubcvt was given for the picture it read.
const std::string& job_input(const RescueJob& job) { return job.arguments[job.arguments.size() - 2]; }

// The library's name as its icons' files begin (the icons' rule: every
// character unsafe in a file name made "_"): its two files are staged side
// by side under it, so that pmicons names its pictures (and an SVG's title)
// as it does for the library itself, while no name from the disk reaches it
// as a path.
std::string staged_base(const std::string& base) {
  IconNameRecord blank;
  std::memset(blank.bytes, ' ', sizeof blank.bytes);
  std::string library = icon_file_base(base, 0, blank);
  library.resize(library.size() - 2);  // "-0": a blank name gives the number alone
  return library;
}

// pmicons' run of one library, into the scratch folder.
RescueJob library_job(const LibraryPair& library, const RescueSettings& settings, Workspace& space,
                      std::string& folder) {
  const std::string staged = space.fresh("l");
  folder = space.fresh("i");
  make_folder(staged);
  make_folder(folder);
  const std::string names = staged + "/" + staged_base(library.base) + ".SDR";
  copy_file(library.names_source, names);
  copy_file(library.shapes_source, staged + "/" + staged_base(library.base) + ".SHP");
  RescueJob job;
  job.library = true;
  job.arguments = {"pmicons"};
  job.arguments.insert(job.arguments.end(), settings.switches.begin(), settings.switches.end());
  job.arguments.insert(job.arguments.end(), {"--", names, folder});
  return job;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string last_line(const std::string& text) {
  const std::vector<std::string> lines = lines_of(text);
  return lines.empty() ? "" : lines.back();
}

uint64_t file_size(const std::string& path) {
  FILE* file = fopen(path.c_str(), "rb");
  if (file == nullptr) return 0;
  const long size = fseek(file, 0, SEEK_END) == 0 ? ftell(file) : 0;
  fclose(file);
  return size > 0 ? static_cast<uint64_t>(size) : 0;
}

bool write_whole(const std::string& path, const std::string& bytes) {
  FILE* out = fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  char buffer[STREAM_BUFFER_SIZE];
  setvbuf(out, buffer, _IOFBF, sizeof buffer);
  const bool written = fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return stream_close(out, -1) == 0 && written;
}

}  // namespace

DropOutcome rescue_drop(const DropInput& input, const RescueSettings& settings, int number) {
  DropOutcome outcome;
  Workspace space;
  space.folder = settings.scratch + "/" + std::to_string(number);
  if (!make_folder(space.folder)) {
    outcome.failure = NO_SCRATCH_ROOM;
    return outcome;
  }
  DropPlan plan = plan_of(input);
  bool no_seven_zip = false;
  if (!open_archives(plan, space, no_seven_zip)) {
    outcome.interrupted = true;
    remove_tree(space.folder);
    return outcome;
  }
  if (no_seven_zip) outcome.failure = NO_SEVEN_ZIP;
  close_halves(plan);
  outcome.skipped = plan.skipped;

  std::vector<RescueJob> jobs;
  std::vector<std::string> outputs;
  for (const FoundFile& picture : plan.pictures) {
    outputs.emplace_back();
    jobs.push_back(picture_job(picture, settings, space, outputs.back()));
  }
  for (const LibraryPair& library : plan.libraries) {
    outputs.emplace_back();
    jobs.push_back(library_job(library, settings, space, outputs.back()));
  }
  if (!run_jobs(jobs, settings.workers, rescue_job_done)) {
    outcome.interrupted = true;
    remove_tree(space.folder);
    return outcome;
  }

  if (!make_folder(input.output) && !is_folder(input.output)) {
    outcome.failure = OUTPUT_NOT_MADE;
    remove_tree(space.folder);
    return outcome;
  }
  std::set<std::string> taken;
  std::vector<LeftOut> failed;
  for (size_t i = 0; i < plan.pictures.size(); ++i) {
    const FoundFile& picture = plan.pictures[i];
    const std::string folder = text_as_glyphs(picture.folder);
    if (jobs[i].status == 0) {
      const std::string path =
          unique_output_path(safe_output_path(folder + shown_output_name(picture.name, settings.format)), taken);
      if (place(outputs[i], input.output, path))
        ++outcome.pictures;
      else
        outcome.failure = not_written_text(path);
      continue;
    }
    std::remove(outputs[i].c_str());
    // pubcvt's line in the user's names, as the page shows it.
    std::string said = replaced(jobs[i].err, job_input(jobs[i]), shown_input_name(picture.name));
    said = replaced(said, jobs[i].arguments.back(), shown_output_name(picture.name, settings.format));
    std::vector<uint8_t> head;
    read_head(job_input(jobs[i]), head, SENTENCE_HEAD);
    const uint64_t size = file_size(job_input(jobs[i]));
    failed.push_back(picture_left_out(folder + text_as_glyphs(picture.name), text_as_glyphs(picture.name), said,
                                      plain_sentence(picture.name, head.data(), head.size(), size)));
    ++outcome.not_converted;
  }
  for (size_t k = 0; k < plan.libraries.size(); ++k) {
    const LibraryPair& library = plan.libraries[k];
    const RescueJob& job = jobs[plan.pictures.size() + k];
    const std::string where = text_as_glyphs(library.folder + library.base);
    if (job.status != 0) {
      // pmicons' line in the library's own names.
      const std::string staged = job_input(job).substr(0, job_input(job).size() - 4);
      std::string said =
          replaced(last_line(job.err), staged + ".SDR", text_as_glyphs(library.folder + library.names_file));
      said = replaced(said, staged + ".SHP", text_as_glyphs(library.folder + library.shapes_file));
      failed.push_back({where, said});
      continue;
    }
    ++outcome.libraries;
    for (const std::string& written : lines_of(job.out)) {
      const std::string path = unique_output_path(safe_output_path(where + "/" + file_part(written)), taken);
      if (place(written, input.output, path))
        ++outcome.icons;
      else
        outcome.failure = not_written_text(path);
    }
  }
  outcome.left_out = failed;
  outcome.left_out.insert(outcome.left_out.end(), plan.pictures_left.begin(), plan.pictures_left.end());
  outcome.left_out.insert(outcome.left_out.end(), plan.others_left.begin(), plan.others_left.end());
  if (!outcome.left_out.empty()) {
    const std::string path = unique_output_path(NOT_CONVERTED_FILE, taken);
    if (!write_whole(input.output + "/" + path, not_converted_text(outcome.left_out)))
      outcome.failure = not_written_text(path);
  }
  remove_tree(space.folder);
  return outcome;
}
