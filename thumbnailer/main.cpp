// PUBCVT-THUMBNAILER: a file manager's thumbnail of a First Publisher ART
// picture or a PrintMaster shape library, as an 8-bit grey PNG.
#include "host/process_start.h"
#include "thumbnailer/thumbnail_run.h"

int main(int argc, char** argv) { return run_program(argc, argv, run_thumbnailer); }
