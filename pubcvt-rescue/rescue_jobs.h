// The conversions of a rescue, run on its workers: each picture by
// pubcvt's own run and each library by pmicons' own, every one in a copy
// of this program of its own. Copies, not threads: the writers keep one
// conversion's state in module-level variables and the error routine ends
// the program, so one conversion is one process, as pubcvt is built; a
// copy of a small process starts faster than pubcvt itself.
#pragma once

#include <string>
#include <vector>

struct RescueJob {
  bool library = false;                // pmicons' run, else pubcvt's
  std::vector<std::string> arguments;  // the program's name first
  int status = -1;
  std::string out;
  std::string err;
};

// Runs every job, at most `workers` at once; `on_done` (may be null) after
// each one ends. False when an ending signal came (the jobs still running
// are ended).
bool run_jobs(std::vector<RescueJob>& jobs, unsigned workers, void (*on_done)());
