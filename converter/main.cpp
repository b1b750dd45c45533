// PUBCVT: converts one PFS: First Publisher ART picture into WPG, TIFF,
// Lotus Manuscript BIT or RLE, GEM IMG, GIF87a or PCX.
#include "converter/conversion_run.h"

int main(int argc, char** argv) { return run_conversion(argc, argv); }
