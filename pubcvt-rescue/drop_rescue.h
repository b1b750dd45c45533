// One input of pubcvt-rescue as the page takes a drop: everything found in
// it, the pictures converted and the libraries' icons written, placed in
// its folder under the names the page's zip gives them, and NOT
// CONVERTED.txt for what was left out.
#pragma once

#include <string>
#include <vector>

#include "converter/conversion_job.h"
#include "rescue/not_converted.h"

enum class DropKind { Archive, Folder, SingleFiles };

struct DropInput {
  DropKind kind = DropKind::SingleFiles;
  std::string label;               // "DISK1.zip", "DISK1/", "" for single files
  std::vector<std::string> paths;  // the input, or the single files
  std::string output;              // FOLDER/NAME (FORMAT)
};

struct RescueSettings {
  OutputFormat format = FORMAT_WPG;
  std::vector<std::string> switches;  // pubcvt's as given, and /fw when no /f was
  unsigned workers = 1;
  std::string scratch;  // the private folder
};

struct DropOutcome {
  int pictures = 0;  // converted
  int not_converted = 0;
  int libraries = 0;
  int icons = 0;
  int skipped = 0;
  std::vector<LeftOut> left_out;  // NOT CONVERTED.txt's lines
  std::string failure;            // what kept its folder from being written; empty when none
  bool interrupted = false;       // an ending signal came
};

// Rescues one input into its output folder (made here).
DropOutcome rescue_drop(const DropInput& input, const RescueSettings& settings, int number);

// Called after each picture or library is done (the progress line).
extern void (*rescue_job_done)();
