// What pubcvt-rescue records of each input: one JSON line in the /r report
// (a record each, so the reports of runs on many machines merge by
// concatenation). Its line on standard output is in messages.h.
#pragma once

#include <string>

#include "pubcvt-rescue/drop_rescue.h"

std::string report_line(const std::string& input, const std::string& folder, const DropOutcome& outcome);
