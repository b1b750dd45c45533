// ICOPIK: copies one icon of a PrintMaster icon library (c:\PM\NAME.SDR and
// NAME.SHP) into the one-icon library icopik.SDR / icopik.SHP.
#include <cstdlib>

#include "extractor/dialogue.h"
#include "extractor/fatal_report.h"
#include "host/console.h"
#include "host/process_start.h"

int main(int argc, char** argv) {
  process_start();
  console_start();
  atexit(console_finish);
  run_dialogue(command_tail(argc, argv));
  console_finish();
  return screen_report();  // the files are complete
}
