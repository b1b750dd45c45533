// ICOPIK: copies one icon of a PrintMaster icon library (c:\PM\NAME.SDR and
// NAME.SHP) into the one-icon library icopik.SDR / icopik.SHP.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "extractor/dialogue.h"
#include "extractor/fatal_report.h"
#include "extractor/messages.h"
#include "host/console.h"
#include "host/created_files.h"
#include "host/ending_signals.h"
#include "host/process_start.h"
#include "host/standard_options.h"

int main(int argc, char** argv) {
  process_start();
  const StandardOption option = standard_option(argc, argv);
  if (option == StandardOption::Version) return print_version("icopik");
  if (option == StandardOption::Help) return fputs(ICOPIK_USAGE, stdout) >= 0 && fflush(stdout) == 0 ? 0 : 1;
  console_start();
  clean_up_on_ending_signals(created_files_remove);
  console_break_ends_waits(break_report);
  atexit(console_finish);
  const std::vector<std::string> arguments = process_arguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  run_dialogue(command_tail(static_cast<int>(pointers.size()), pointers.data()));
  console_finish();
  return screen_report();  // the files are complete
}
