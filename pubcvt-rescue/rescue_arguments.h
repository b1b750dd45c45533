// pubcvt-rescue's command line: pubcvt's switches (/f, /x, /y, /v) as
// pubcvt takes them, /j for the workers, /o to write into output folders
// that are there, /r for the report, the inputs and the folder last.
#pragma once

#include <string>
#include <vector>

#include "converter/conversion_job.h"

struct RescueRequest {
  ConversionJob job;                  // the switches as pubcvt keeps them
  std::vector<std::string> switches;  // pubcvt's, as given, for its runs
  unsigned workers = 0;               // 0: one a processor
  bool replace = false;
  std::string report;  // the /r file; empty for none
  std::vector<std::string> inputs;
  std::string folder;
};

// Fills the request; false with the reason in `problem` for a command
// line it cannot run.
bool parse_rescue_arguments(int argc, const char* const* argv, RescueRequest& request, std::string& problem);

// The format of the run: /f's, else pubcvt's default (WPG).
OutputFormat rescue_format(const RescueRequest& request);
