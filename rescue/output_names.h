// The names a rescue gives what it writes: every path made safe to unpack
// (nothing climbs out of the folder, names no drive, acts on no terminal),
// unique ignoring letter case, the disk's own folders kept.
#pragma once

#include <set>
#include <string>

#include "converter/conversion_job.h"

// A path that no unpacker takes out of its folder and any system can write,
// Windows' too. First what could act on a path is taken out of each part (a
// drive letter, control characters, "\" as a separator), then the parts
// that climb or say nothing (".", "..", empty ones) are dropped: "C:../x.art"
// is "x.art", never "../x.art". Each part is then a safe_file_name, and a
// path past 240 UTF-16 units (within Windows' 260) loses folders from its
// start.
std::string safe_output_path(const std::string& path);

// One name made safe on every system: a control character, one that
// Windows forbids (<>:"/\|?*) or a trailing dot or blank (which Windows
// drops) as "_", a device's name (CON, NUL.txt, COM1 ...) with "_" before
// it, and at most 120 characters, an extension of up to 10 kept.
std::string safe_file_name(const std::string& name);

// `path`, or, when `taken` (lower-case names) already has it, the same with
// " (2)", " (3)" ... before its extension; the name is then taken.
std::string unique_output_path(const std::string& path, std::set<std::string>& taken);

// What the user gave that `label` is in: "DISK1" for "DISK1.zip", "DISK1/"
// or "DISK1.zip/A.ZIP".
std::string drop_name(const std::string& label);

// The format as its folder and the page's choice name it: "PNG", "TIFF".
const char* format_title(OutputFormat format);

// "DISK1 (PNG)": the folder (or zip) a drop's files go into.
std::string drop_folder_name(const std::string& drop, OutputFormat format);

// The name pubcvt reads a picture called `name` under, as the page gives
// it (an SVG takes its title from it): its own, NAME.art when it has no
// extension, where that is a plain file name (no "/" or "\\", no control
// character, not OUT.*, the page's output), else IN.art.
std::string program_input_name(const std::string& name);

// The name pubcvt reads for a picture called `name` (NAME.art when it has
// no extension), and the name it writes in `format`, both as the programs
// show names from outside (text_as_glyphs).
std::string shown_input_name(const std::string& name);
std::string shown_output_name(const std::string& name, OutputFormat format);

// The lower-case form `taken` keeps: the capitals of the Latin, Greek and
// Cyrillic alphabets (as the names' code page 437 glyphs show them) in
// lower case, as Windows' and the Mac's file systems meet them.
std::string lower_name(const std::string& path);
