// What pubcvt-rescue says of each input: one line on standard output, and
// one JSON line in the /r report (a record each, so the reports of runs on
// many machines merge by concatenation).
#pragma once

#include <string>

#include "pubcvt-rescue/drop_rescue.h"

std::string summary_line(const std::string& input, const std::string& folder, const DropOutcome& outcome);
std::string report_line(const std::string& input, const std::string& folder, const DropOutcome& outcome);
