#include "pubcvt-rescue/rescue_jobs.h"

#include <map>

#include "converter/conversion_run.h"
#include "host/child_runs.h"
#include "pmicons/run.h"
#include "pubcvt-rescue/messages.h"

namespace {

constexpr size_t KEPT = 1u << 16;  // bytes of a job's messages kept

}  // namespace

bool run_jobs(std::vector<RescueJob>& jobs, unsigned workers, void (*on_done)()) {
  std::map<ChildRun*, RescueJob*> running;
  std::vector<ChildRun> runs(workers);
  std::vector<ChildRun*> free_runs;
  for (ChildRun& run : runs) free_runs.push_back(&run);
  size_t next = 0;
  while (next < jobs.size() || !running.empty()) {
    while (next < jobs.size() && !free_runs.empty() && ending_signal_noticed() == 0) {
      RescueJob& job = jobs[next++];
      ChildRun* run = free_runs.back();
      std::string failure;
      const bool started =
          start_copy(job.library ? run_pmicons : run_conversion, job.arguments, job.library, KEPT, *run, failure);
      if (!started) {
        job.status = 2;
        job.err = job_not_started_text(failure);
        if (on_done != nullptr) on_done();
        continue;
      }
      free_runs.pop_back();
      running[run] = &job;
    }
    if (ending_signal_noticed() != 0) {
      for (auto& [run, job] : running) end_child(*run);
      return false;
    }
    if (running.empty()) continue;
    std::vector<ChildRun*> all;
    for (auto& entry : running) all.push_back(entry.first);
    for (ChildRun* run : wait_children(all, -1)) {
      RescueJob& job = *running[run];
      job.status = run->status;
      job.out = run->out;
      job.err = run->err;
      running.erase(run);
      free_runs.push_back(run);
      if (on_done != nullptr) on_done();
    }
  }
  return true;
}
