#include "converter/messages.h"

const char BANNER[] = "PFS:FP PUBCVT Image File Translator: V1.6";
const char SUMMARY_LINE[] = "First Publisher %ux%u ART file: %s to %s\n";
const char NATURAL_SIZE_LINE[] = "\"Natural\" picture size is %u.%03uW x %u.%03uH inches.\n";
const char SCREEN_NAME[] = "standard output";

const char* cause_text(Cause cause) {
  switch (cause) {
    case Cause::CantUse: return "Can't use: ";
    case Cause::CantReadHeader: return "Can't read header of: ";
    case Cause::UnknownSwitch: return "Unknown switch: ";
    case Cause::NoMemory: return "Not enough memory available!";
    case Cause::NotArt: return "Not an FP ART file: ";
    case Cause::NoWidth: return "Picture has no width: ";
    case Cause::NoHeight: return "Picture has no height: ";
    case Cause::SameFile: return "Can't write over the input file: ";
    case Cause::CantWriteScreen: return "Can't write to: ";
  }
  return "";
}

std::string stage_text(const char* format_name, Stage stage) {
  const char* stage_name = stage == Stage::Header ? "header" : stage == Stage::Image ? "image" : "trailer";
  return std::string("Can't write ") + format_name + " " + stage_name + ": ";
}
