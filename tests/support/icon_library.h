// Builds PrintMaster icon libraries for the extractor's tests.
#pragma once

#include <string>
#include <vector>

#include "tests/support/test_files.h"

// A 16-byte name record: the text, then zero bytes.
Bytes name_record(const std::string& text);
// Shape record k: 577 bytes that tell the icons apart.
Bytes shape_record(int k);

// Writes <directory>/<base>.SDR and .SHP holding these names, shape k for name k.
void write_library(const std::string& directory, const std::string& base, const std::vector<std::string>& names);

// What another program does at a name file (PM/LONE.SDR) that a refused
// icopik run created, before the run ends, and what the run must then leave
// there: nothing, or the file holding `holds`.
struct MeanwhileCase {
  const char* meanwhile;  // shell commands run in the drive's folder
  bool stays;
  const char* holds;
};
inline const MeanwhileCase MEANWHILE_CASES[] = {
    {"true", false, ""},
    {"printf OTHER >other && mv other PM/LONE.SDR", true, "OTHER"},
    {": >other && mv other PM/LONE.SDR", true, ""},
    {"printf MORE >>PM/LONE.SDR", true, "MORE"},
};
