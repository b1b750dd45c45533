#include "pmicons/messages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "converter/terminal_names.h"
#include "host/terminal.h"

namespace {

// The system's words for a failure code, or none for a code of 0.
std::string because(int error) { return error != 0 ? std::string(": ") + strerror(error) : std::string(); }

std::string quoted(const std::string& name) { return name_for_stream(name, stderr); }

std::string counted(uint32_t n, const char* thing) { return std::to_string(n) + " " + thing + (n == 1 ? "" : "s"); }

}  // namespace

const char* const PMICONS_USAGE[] = {
    "Usage: pmicons [option ...] LIBRARY [NUMBER ...] [FOLDER]",
    "Writes the icons of a PrintMaster library (LIBRARY.SDR and LIBRARY.SHP) as pictures",
    "named LIBRARY-N-NAME.png (or the format's extension), into FOLDER or the current folder.",
    "  NUMBER   an icon's number, or a range such as 3-7 (default: every icon with a drawing)",
    "  /fX      format: N PNG (default), W WPG, T TIFF, B BIT, R RLE, I IMG, G GIF, P PCX,",
    "           S SVG (exact outlines), C SVG (traced curves)",
    "  /xN /yN  density in pixels per inch (default 72, /y as /x)",
    "  /v       reverse video",
    "  /o       replace pictures that are there already",
    "  --       every argument after it is a name",
    "Each file written is named on a line of its own.",
    nullptr,
};

std::string library_fault_text(LibraryFault fault, const std::string& culprit, int error) {
  switch (fault) {
    case LibraryFault::NoNames:
    case LibraryFault::NoShapes:
      return quoted(culprit) + " is missing: a library is NAME.SDR and NAME.SHP side by side";
    case LibraryFault::Empty: return quoted(culprit) + " holds no icon name: the library is empty";
    case LibraryFault::NoDrawing: return quoted(culprit) + " holds no PrintMaster icon shape: not an icon library";
    default: return "can't read " + quoted(culprit) + because(error);
  }
}

std::string no_such_icon_text(const std::string& typed, uint32_t count) {
  // Digits only; a screenful of them is shown by its start.
  const std::string shown =
      typed.size() <= LONGEST_NUMBER_SHOWN ? typed : typed.substr(0, LONGEST_NUMBER_SHOWN) + "...";
  return "no icon " + shown + ": the library holds icons 1 to " + std::to_string(count);
}

std::string no_drawing_text(const std::string& icon) { return "icon " + quoted(icon) + " has no drawing"; }

std::string left_out_text(const std::string& icons, uint32_t more) {
  return "left out, no drawing: " + quoted(icons) + (more > 0 ? " and " + std::to_string(more) + " more" : "");
}

std::string ignored_names_text(const LibraryFiles& library) {
  return counted(library.ignored_names, "name") + " of " + quoted(library.names_path) +
         " left out: " + quoted(library.shapes_path) + " holds " + counted(library.shape_count, "shape");
}

std::string not_a_folder_text(const std::string& folder) { return quoted(folder) + " is not a folder"; }

std::string two_folders_text(const std::string& first, const std::string& second) {
  return "two folders given: " + quoted(first) + " and " + quoted(second);
}

std::string file_there_text(const std::string& path) { return quoted(path) + " is there already: /o replaces it"; }

std::string cant_create_text(const std::string& path, int error) {
  return "can't create " + quoted(path) + because(error);
}

std::string cant_write_text(const std::string& path, const char* format_name, int error) {
  return "can't write " + std::string(format_name) + " picture " + quoted(path) + because(error);
}

std::string no_memory_text(const std::string& path) { return "not enough memory to write the picture " + quoted(path); }

std::string no_scratch_text(int error) { return "can't make a scratch file for the icon's picture" + because(error); }

std::string screen_failed_text(int error) { return "can't write to standard output" + because(error); }

void pmicons_note(const std::string& line) { write_text(stderr, "pmicons: " + line + "\n"); }

void pmicons_fail(const std::string& line) {
  pmicons_note(line);
  fflush(stdout);
  exit(1);
}
