// ICOPIK: copies one icon of a PrintMaster icon library (c:\PM\NAME.SDR and
// NAME.SHP) into the one-icon library icopik.SDR / icopik.SHP.
#include <cstdlib>

#include "extractor/console.h"
#include "extractor/dialogue.h"
#include "extractor/process_start.h"

int main(int argc, char** argv) {
  process_start();
  console_start();
  atexit(console_finish);
  run_dialogue(command_tail(argc, argv));
  return 0;
}
