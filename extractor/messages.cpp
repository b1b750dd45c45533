#include "extractor/messages.h"

const char ICOPIK_USAGE[] =
    "Usage: icopik [LIBRARY]\n"
    "Copies one icon of the PrintMaster library LIBRARY (LIBRARY.SDR and LIBRARY.SHP in C:\\PM)\n"
    "into icopik.SDR and icopik.SHP in the current folder. Without LIBRARY it lists the\n"
    "libraries and asks for one; it then lists the icons and asks for the number of one.\n";
const char NOTICE[] = "PrintMaster Icon files (.SDR and SHP) must be in subdirectory C:\\PM";
const char FILE_PROMPT[] = "WHICH FILE NAME (W/OUT EXTENSION)? ";
const char ICON_PROMPT[] = "WHICH ICON NUMBER? ";
const char REDO[] = "Redo from start";
const char NOT_FOUND_BEFORE[] = "File ";
const char NOT_FOUND_AFTER[] = " Does NOT EXIST";
const char WRITING[] = "Writing ICOPIK.sdr and ICOPIK.shp containing ";
const char DRIVE_LINE_START[] = "C:\\";
const char DIRECTORY_MARK[] = "<DIR> ";
const char FILE_MARK[] = "      ";
const char BYTES_FREE[] = " Bytes free";
const char MODULE_SUFFIX[] = " in module ICOPIK";
const char HIT_ANY_KEY[] = "Hit any key to return to system";
const char BREAK_TEXT[] = "*Break*";

const char* fatal_text(Fatal cause) {
  switch (cause) {
    case Fatal::FileNotFound: return "File not found";
    case Fatal::DeviceUnavailable: return "Device unavailable";
    case Fatal::BadRecordNumber: return "Bad record number";
    case Fatal::DiskFull: return "Disk full";
    case Fatal::PermissionDenied: return "Permission denied";
    case Fatal::PathFileAccess: return "Path/File access error";
    case Fatal::TooManyFiles: return "Too many files";
    case Fatal::InputPastEnd: return "Input past end of file";
    case Fatal::OutputIsInput: return "Output library is the input library";
  }
  return "";
}
