// What a rescue left out, each file with why, and NOT CONVERTED.txt's
// lines made of them.
#pragma once

#include <string>
#include <vector>

struct LeftOut {
  std::string path;  // in the drop, as shown: "SUB/CAT.ART", "DISK.zip/NEST.ZIP"
  std::string why;
};

// What the user reads first of a picture pubcvt did not convert: its plain
// sentence, or "pubcvt could not convert NAME" when there is none.
std::string failure_sentence(const std::string& shown_name, const std::string& sentence);

// A picture pubcvt did not convert (`shown_name` is its name as shown):
// the plain sentence, or "pubcvt could not convert NAME" when there is none,
// then "; pubcvt said: " and pubcvt's error line (its line ends taken off)
// when it printed one.
LeftOut picture_left_out(const std::string& shown_path, const std::string& shown_name, const std::string& error,
                         const std::string& sentence);

// A member refused or not unpacked, which stays in its archive.
LeftOut left_in_archive(const std::string& path, const std::string& reason);

// "PATH: WHY".
std::string not_converted_line(const LeftOut& left);

// NOT CONVERTED.txt's bytes: a line each, ended by CR LF.
std::string not_converted_text(const std::vector<LeftOut>& left);
