// PUBCVT-RESCUE: a shelf of disks in one command. Each disk image, archive,
// folder or set of single files given becomes a folder holding what the
// web page's zip of it holds: every picture converted, every library's
// icons as pictures, and NOT CONVERTED.txt for what was left out and why.
#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "converter/command_line.h"
#include "host/child_runs.h"
#include "host/directory.h"
#include "host/process_start.h"
#include "host/rescue_folders.h"
#include "host/terminal.h"
#include "pubcvt-rescue/drop_rescue.h"
#include "pubcvt-rescue/rescue_arguments.h"
#include "pubcvt-rescue/rescue_report.h"
#include "rescue/member_rules.h"
#include "rescue/output_names.h"

namespace {

constexpr int ALL_CONVERTED = 0;
constexpr int SOME_LEFT_OUT = 1;
constexpr int COULD_NOT_RUN = 2;

std::string scratch_folder;  // removed on every way out

int could_not_run(const std::string& text) {
  if (!scratch_folder.empty()) remove_tree(scratch_folder);
  write_text(stderr, "pubcvt-rescue: " + text + "\n");
  return COULD_NOT_RUN;
}

std::string without_slashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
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
    } else if (member_kind(name) == MemberKind::Archive) {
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
  char line[160];
  const double per_disk = progress.disks_done > 0 ? seconds / static_cast<double>(progress.disks_done) : 0;
  const double left = per_disk * static_cast<double>(progress.disks - progress.disks_done);
  snprintf(line, sizeof line, "\r%zu of %zu disks, %zu pictures, %.0f a second, %.0f s left \x1b[K",
           progress.disks_done, progress.disks, progress.jobs_done, rate, left);
  write_text(stderr, line);
}

void job_done() {
  ++progress.jobs_done;
  show_progress();
}

}  // namespace

int main(int argc, char** argv) {
  process_start();
  const std::vector<std::string> arguments = process_arguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  RescueRequest request;
  std::string problem;
  if (!parse_rescue_arguments(static_cast<int>(pointers.size()), pointers.data(), request, problem))
    return could_not_run(problem);
  const OutputFormat format = rescue_format(request);
  const std::string folder = without_slashes(request.folder);
  std::vector<DropInput> drops = drops_of(request, format);
  for (const std::string& input : request.inputs)
    if (!name_exists(without_slashes(input))) return could_not_run(input + " is not there");
  if (!is_folder(folder) && !make_folder(folder)) return could_not_run(folder + " could not be made");
  for (DropInput& drop : drops) {
    drop.output = folder + "/" + drop.output;
    if (!request.replace && name_exists(drop.output))
      return could_not_run(drop.output + " is there already: not written into (/o writes into it)");
  }
  notice_ending_signals();
  scratch_folder = make_private_folder(folder, ".pubcvt-rescue");
  if (scratch_folder.empty()) return could_not_run(folder + " cannot be written");
  FILE* report = nullptr;
  if (!request.report.empty() && (report = fopen(request.report.c_str(), "wb")) == nullptr)
    return could_not_run(request.report + " cannot be written");

  RescueSettings settings;
  settings.format = format;
  settings.switches = request.switches;
  settings.workers = request.workers != 0 ? request.workers : processor_count();
  settings.scratch = scratch_folder;
  progress.shown = stream_is_terminal(stderr);
  progress.disks = drops.size();
  progress.start = std::chrono::steady_clock::now();
  rescue_job_done = job_done;
  int status = ALL_CONVERTED;
  for (size_t i = 0; i < drops.size(); ++i) {
    const DropOutcome outcome = rescue_drop(drops[i], settings, static_cast<int>(i));
    if (outcome.interrupted) break;
    ++progress.disks_done;
    show_progress();
    const std::string shown = drops[i].kind == DropKind::SingleFiles ? "(single files)" : drops[i].label;
    if (progress.shown) write_text(stderr, "\r\x1b[K");
    write_text(stdout, summary_line(shown, drops[i].output, outcome) + "\n");
    if (report != nullptr) write_text(report, report_line(shown, drops[i].output, outcome) + "\n");
    if (!outcome.failure.empty()) {
      write_text(stderr, "pubcvt-rescue: " + drops[i].output + ": " + outcome.failure + "\n");
      status = COULD_NOT_RUN;
    } else if (!outcome.left_out.empty() && status == ALL_CONVERTED) {
      status = SOME_LEFT_OUT;
    }
  }
  remove_tree(scratch_folder);
  if (progress.shown) write_text(stderr, "\r\x1b[K");
  if (report != nullptr && fclose(report) != 0) status = could_not_run(request.report + " could not be written");
  if (ending_signal_noticed() != 0) end_as_signalled(ending_signal_noticed());
  if (fflush(stdout) != 0) return COULD_NOT_RUN;
  return status;
}
