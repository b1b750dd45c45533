#include "converter/messages.h"

const char BANNER[] = "PFS:FP PUBCVT Image File Translator: V1.6";
const char SUMMARY_LINE[] = "First Publisher %ux%u ART file: %s to %s\n";
const char NATURAL_SIZE_LINE[] = "\"Natural\" picture size is %u.%03uW x %u.%03uH inches.\n";
const char SCREEN_NAME[] = "standard output";
const char ERROR_LEAD[] = "Error #";

const char FIRST_PROMPT[] = "\nPress a key to get a little help...\n";
const char SECOND_PROMPT[] = "\nPress a key to continue...\n";

// One table for both pages; the empty entry is the page break.
const char* const HELP_LINES[] = {
    "Usage: PUBCVT fname1 [fname2] [option] [option] ...",
    "where: fname1.ART ... PFS: First Publisher ART input file",
    "       fname2.WPG ... Word Perfect 5 WPG output file (default: fname1.WPG)",
    "   or  fname2.TIF ... Aldus/Microsoft TIFF format output file",
    "   or  fname2.BIT ... Lotus Manuscript BIT format output file",
    "   or  fname2.RLE ... Lotus Manuscript RLE format output file",
    "   or  fname2.IMG ... GEM IMG format output file",
    "   or  fname2.GIF ... CompuServe GIF format output file",
    "   or  fname2.PCX ... PC Paintbrush PCX format output file",
    "       /xN        ... option: x density = N pixels-per-inch (default: 72)",
    "       /yN        ... option: y density = N lines-per-inch (default: per x)",
    "       /v         ... option: reverse video",
    "       /ft        ... option: force TIFF output file",
    "       /fb        ... option: force BIT (Lotus Manuscript) output file",
    "       /fr        ... option: force RLE (Lotus Manuscript) output file",
    "       /fi        ... option: force IMG (GEM) output file",
    "       /fg        ... option: force GIF (CompuServe) output file",
    "       /fp        ... option: force PCX (PC Paintbrush) output file",
    "",
    "\nPUBCVT is a translator from First Publisher ART image files",
    "to various word processor image file formats:\n",
    "To Word Perfect 5 WPG files (this is the default)",
    "or Microsoft/Aldus TIFF files (fname2.TIF, or use /ft option),",
    "or Lotus Manuscript BIT/RLE files (fname2.BIT/RLE, or use /fb, /fr options),",
    "or GEM IMG files (fname2.IMG, or use /fi option),",
    "or CompuServe GIF files (fname2.GIF, or use /fg option),",
    "or PC Paintbrush PCX files (fname2.PCX, or use /fp option).",
    "\nPFS: First Publisher is a trademark of Software Publishing Corporation.",
    "WordPerfect is a registered trademark of WordPerfect Corporation.",
    "Manuscript is a trademark of Lotus Development Corporation.",
    "GEM is a trademark of Digital Research Inc.",
    "GIF (Graphics Interchange Format) is a service mark of CompuServe Inc.",
    "PC Paintbrush is a registered trademark of ZSoft Corporation.",
};
const size_t HELP_LINE_COUNT = sizeof HELP_LINES / sizeof HELP_LINES[0];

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
