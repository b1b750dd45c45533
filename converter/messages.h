// Every text the converter prints: the causes of its errors, the stage
// messages of the writers, the banner, the summary and the help pages.
#pragma once

#include <cstddef>
#include <string>

#include "converter/writer_run.h"

// Why a run ended; each cause has its one text.
enum class Cause {
  CantUse,         // a file could not be opened
  CantReadHeader,  // the ART file is shorter than its header, or unreadable
  UnknownSwitch,
  NoMemory,
  NotArt,
  NoWidth,
  NoHeight,
  SameFile,         // the output is the input under another name or link
  CantWriteScreen,  // standard output failed
};

const char* cause_text(Cause cause);

// "Can't write " + format + " " + stage + ": ", as in "Can't write TIFF image: ".
std::string stage_text(const char* format_name, Stage stage);

extern const char BANNER[];
extern const char SUMMARY_LINE[];       // width, height, input name, output name
extern const char NATURAL_SIZE_LINE[];  // inches and thousandths, across and down
extern const char SCREEN_NAME[];        // what a failing standard output is called
extern const char ERROR_LEAD[];         // before the number of every error line

// The help pages: one table of lines for both, an empty entry the page
// break, each page behind its prompt.
extern const char FIRST_PROMPT[];
extern const char SECOND_PROMPT[];
extern const char* const HELP_LINES[];
extern const size_t HELP_LINE_COUNT;
