// What a rescue left out, each file with why, and NOT CONVERTED.txt's
// lines made of them.
#pragma once

#include <string>
#include <vector>

struct LeftOut {
  std::string path;  // in the drop, as shown: "SUB/CAT.ART", "DISK.zip/NEST.ZIP"
  std::string why;
};

// A picture pubcvt did not convert: pubcvt's error line (its line break
// taken off), then "; " and the plain sentence when there is one.
LeftOut picture_left_out(const std::string& shown_path, const std::string& error, const std::string& sentence);

// "PATH: WHY".
std::string not_converted_line(const LeftOut& left);

// NOT CONVERTED.txt's bytes: a line each, ended by CR LF.
std::string not_converted_text(const std::vector<LeftOut>& left);
