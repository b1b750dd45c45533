// PUBCVT: converts one PFS: First Publisher ART picture into WPG, TIFF,
// Lotus Manuscript BIT or RLE, GEM IMG, GIF87a or PCX.
#include "converter/conversion_run.h"
#include "converter/standard_streams.h"

int main(int argc, char** argv) {
  open_missing_standard_streams();
  return run_conversion(argc, argv);
}
