// PUBCVT-RESCUE: a shelf of disks in one command. Each disk image, archive,
// folder or set of single files given becomes a folder holding what the
// web page's zip of it holds: every picture converted, every library's
// icons as pictures, and NOT CONVERTED.txt for what was left out and why.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "converter/command_line.h"
#include "host/child_runs.h"
#include "host/directory.h"
#include "host/process_start.h"
#include "host/rescue_folders.h"
#include "host/standard_options.h"
#include "host/terminal.h"
#include "host/terminal_text.h"
#include "pubcvt-rescue/disk_unpack.h"
#include "pubcvt-rescue/drop_rescue.h"
#include "pubcvt-rescue/messages.h"
#include "pubcvt-rescue/rescue_arguments.h"
#include "pubcvt-rescue/rescue_report.h"
#include "rescue/member_rules.h"
#include "rescue/output_names.h"

namespace {

constexpr size_t DROP_TOLD_LIMIT = 1u << 24;  // bytes of a drop's lines kept
constexpr int ALL_CONVERTED = 0;
constexpr int SOME_LEFT_OUT = 1;
constexpr int COULD_NOT_RUN = 2;

std::string scratch_folder;  // removed on every way out

int could_not_run(const std::string& text) {
  if (!scratch_folder.empty()) remove_tree(scratch_folder);
  rescue_note(text);
  return COULD_NOT_RUN;
}

std::string without_slashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// A file whose name says nothing of its kind is an archive or disk image
// when its first bytes say so (an ".iso", a disk image under any name).
bool archive_by_bytes(const std::string& path) {
  std::vector<uint8_t> head;
  return read_head(path, head, ARCHIVE_HEAD_BYTES) && is_archive_head(head.data(), head.size());
}

// The inputs as drops: each archive and folder its own, every single file
// of the run one drop together (as files dropped on the page together).
std::vector<DropInput> drops_of(const RescueRequest& request, OutputFormat format) {
  std::vector<DropInput> drops;
  DropInput singles;
  size_t singles_at = std::string::npos;
  for (const std::string& given : request.inputs) {
    const std::string path = without_slashes(given);
    const std::string name = file_part(path);
    if (is_folder(path)) {
      drops.push_back({DropKind::Folder, name + "/", {path}, ""});
    } else if (member_kind(name) == MemberKind::Archive ||
               (member_kind(name) == MemberKind::Other && archive_by_bytes(path))) {
      drops.push_back({DropKind::Archive, name, {path}, ""});
    } else {
      if (singles_at == std::string::npos) singles_at = drops.size();
      singles.paths.push_back(path);
    }
  }
  if (singles_at != std::string::npos) drops.insert(drops.begin() + static_cast<long>(singles_at), singles);
  std::set<std::string> taken;
  for (DropInput& drop : drops) {
    const std::string base = drop.kind == DropKind::SingleFiles ? "pictures" : drop_name(drop.label);
    drop.output = unique_output_path(drop_folder_name(safe_output_path(base), format), taken);
  }
  return drops;
}

// The progress line, on a terminal only.
struct Progress {
  bool shown = false;
  size_t disks = 0;
  size_t disks_done = 0;
  size_t jobs_done = 0;
  std::chrono::steady_clock::time_point start;
};
Progress progress;

void show_progress() {
  if (!progress.shown) return;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - progress.start).count() + 1e-9;
  const double rate = static_cast<double>(progress.jobs_done) / seconds;
  // The time left once a disk has shown how long one takes.
  const double left = progress.disks_done > 0 ? seconds / static_cast<double>(progress.disks_done) *
                                                    static_cast<double>(progress.disks - progress.disks_done)
                                              : -1;
  write_text(stderr, progress_text(progress.disks_done, progress.disks, progress.jobs_done, rate, left));
}

// What a drop's copy tells the program, a line each: "+" for every
// picture or library done, then "S" its status, "L" its line for standard
// output, "J" its report line and "E" what kept its folder from being written.
std::vector<DropInput> drops;
RescueSettings settings;

void tell_job_done() {
  write_text(stdout, "+\n");
  fflush(stdout);
}

int rescue_one_drop(int argc, const char* const* argv) {
  if (argc < 2) return COULD_NOT_RUN;
  const size_t i = std::strtoul(argv[1], nullptr, 10);
  rescue_job_done = tell_job_done;
  const DropOutcome outcome = rescue_drop(drops[i], settings, static_cast<int>(i));
  if (outcome.interrupted) return COULD_NOT_RUN;
  const std::string shown = drops[i].kind == DropKind::SingleFiles ? SINGLE_FILES_LABEL : drops[i].label;
  const int status = !outcome.failure.empty()   ? COULD_NOT_RUN
                     : outcome.left_out.empty() ? ALL_CONVERTED
                                                : SOME_LEFT_OUT;
  std::string told = "S " + std::to_string(status) + "\nL " + summary_line(shown, drops[i].output, outcome) + "\nJ " +
                     report_line(shown, drops[i].output, outcome) + "\n";
  if (!outcome.failure.empty()) told += "E " + text_as_glyphs(drops[i].output + ": " + outcome.failure) + "\n";
  write_text(stdout, told);
  return fflush(stdout) == 0 ? 0 : COULD_NOT_RUN;
}

// A drop's copy as it runs: its "+" lines counted (and dropped), the rest kept.
void count_jobs_done(ChildRun& run) {
  std::string kept;
  size_t start = 0;
  while (start < run.out.size()) {
    const size_t end = run.out.find('\n', start);
    if (end == std::string::npos) break;
    if (run.out.compare(start, end - start, "+") == 0)
      ++progress.jobs_done;
    else
      kept += run.out.substr(start, end - start + 1);
    start = end + 1;
  }
  run.out = kept + run.out.substr(start);
}

struct DropTold {
  int status = COULD_NOT_RUN;
  std::string line;
  std::string report;
  std::string failure;
};

DropTold told_by(const ChildRun& run, const DropInput& drop) {
  DropTold told;
  told.failure = run_ended_text(drop.output, run.status);
  size_t start = 0;
  while (start < run.out.size()) {
    size_t end = run.out.find('\n', start);
    if (end == std::string::npos) end = run.out.size();
    const std::string line = run.out.substr(start, end - start);
    start = end + 1;
    if (line.size() < 2) continue;
    const std::string text = line.substr(2);
    if (line[0] == 'S') {
      told.status = std::atoi(text.c_str());
      if (told.status != COULD_NOT_RUN) told.failure.clear();
    }
    if (line[0] == 'L') told.line = text;
    if (line[0] == 'J') told.report = text;
    if (line[0] == 'E') told.failure = text;
  }
  return told;
}

}  // namespace

int main(int argc, char** argv) {
  process_start();
  const std::vector<std::string> arguments = process_arguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  const StandardOption option = standard_option(static_cast<int>(pointers.size()), pointers.data());
  if (option == StandardOption::Version) return print_version(RESCUE_NAME);
  if (option == StandardOption::Help) return write_text(stdout, std::string(RESCUE_USAGE) + "\n") ? 0 : 1;
  RescueRequest request;
  std::string problem;
  if (!parse_rescue_arguments(static_cast<int>(pointers.size()), pointers.data(), request, problem))
    return could_not_run(problem);
  const OutputFormat format = rescue_format(request);
  const std::string folder = without_slashes(request.folder);
  drops = drops_of(request, format);
  for (const std::string& input : request.inputs)
    if (!name_exists(without_slashes(input))) return could_not_run(input_not_there_text(input));
  if (!is_folder(folder) && !make_folder(folder)) return could_not_run(folder_not_made_text(folder));
  for (DropInput& drop : drops) {
    drop.output = folder + "/" + drop.output;
    if (!request.replace && name_exists(drop.output)) return could_not_run(output_there_text(drop.output));
  }
  notice_ending_signals();
  scratch_folder = make_private_folder(folder, ".pubcvt-rescue");
  if (scratch_folder.empty()) return could_not_run(cannot_write_text(folder));
  FILE* report = nullptr;
  if (!request.report.empty() && (report = fopen(request.report.c_str(), "wb")) == nullptr)
    return could_not_run(cannot_write_text(request.report));

  settings.format = format;
  settings.switches = request.switches;
  // pubcvt's default said outright: pmicons' own is PNG.
  if (request.job.requested_format == FORMAT_NONE) settings.switches.push_back("/fw");
  settings.scratch = scratch_folder;
  // Every input stands alone: a copy of the program each, as many at once
  // as there are workers, the workers shared among those running.
  const unsigned workers = request.workers != 0 ? request.workers : processor_count();
  const size_t at_once = drops.size() < workers ? drops.size() : workers;
  settings.workers = at_once > 0 ? workers / static_cast<unsigned>(at_once) : 1;
  progress.shown = stream_is_terminal(stderr);
  progress.disks = drops.size();
  progress.start = std::chrono::steady_clock::now();
  int status = ALL_CONVERTED;
  std::vector<ChildRun> runs(at_once);
  std::vector<size_t> run_drop(at_once, 0);
  std::vector<bool> busy(at_once, false);
  std::map<size_t, DropTold> finished;
  size_t next = 0;
  size_t printed = 0;
  while (printed < drops.size() && ending_signal_noticed() == 0) {
    for (size_t slot = 0; slot < at_once && next < drops.size(); ++slot) {
      if (busy[slot]) continue;
      std::string failure;
      if (!start_copy(rescue_one_drop, {"pubcvt-rescue", std::to_string(next)}, true, DROP_TOLD_LIMIT, runs[slot],
                      failure, true)) {
        finished[next] = DropTold{COULD_NOT_RUN, "", "", not_rescued_text(drops[next].output, failure)};
      } else {
        busy[slot] = true;
        run_drop[slot] = next;
      }
      ++next;
    }
    std::vector<ChildRun*> running;
    for (size_t slot = 0; slot < at_once; ++slot)
      if (busy[slot]) running.push_back(&runs[slot]);
    if (!running.empty()) {
      const std::vector<ChildRun*> ended = wait_children(running, -1);
      for (size_t slot = 0; slot < at_once; ++slot) {
        if (!busy[slot]) continue;
        count_jobs_done(runs[slot]);
        if (!runs[slot].ended) continue;
        busy[slot] = false;
        finished[run_drop[slot]] = told_by(runs[slot], drops[run_drop[slot]]);
        ++progress.disks_done;
      }
      show_progress();
    }
    // The inputs' lines in the order given.
    for (auto found = finished.find(printed); found != finished.end(); found = finished.find(printed)) {
      const DropTold& told = found->second;
      if (progress.shown) write_text(stderr, PROGRESS_ERASED);
      if (!told.line.empty()) write_text(stdout, told.line + "\n");
      if (report != nullptr && !told.report.empty()) write_text(report, told.report + "\n");
      if (!told.failure.empty()) rescue_note(told.failure);
      if (told.status > status) status = told.status;
      finished.erase(found);
      ++printed;
      show_progress();
    }
  }
  for (size_t slot = 0; slot < at_once; ++slot)
    if (busy[slot]) end_child(runs[slot]);
  remove_tree(scratch_folder);
  if (progress.shown) write_text(stderr, PROGRESS_ERASED);
  if (report != nullptr && fclose(report) != 0) status = could_not_run(not_written_text(request.report));
  if (ending_signal_noticed() != 0) end_as_signalled(ending_signal_noticed());
  if (fflush(stdout) != 0) return COULD_NOT_RUN;
  return status;
}
