// PUBCVT: converts one PFS: First Publisher ART picture into WPG, TIFF,
// Lotus Manuscript BIT or RLE, GEM IMG, GIF87a, PCX or PNG.
#include "converter/conversion_run.h"
#include "host/process_start.h"

int main(int argc, char** argv) { return run_program(argc, argv, run_conversion); }
