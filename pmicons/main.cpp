// PMICONS: writes the icons of a PrintMaster icon library as pictures, in
// any of pubcvt's formats, named LIBRARY-N-NAME.
#include "host/process_start.h"
#include "pmicons/run.h"

int main(int argc, char** argv) { return run_program(argc, argv, run_pmicons); }
