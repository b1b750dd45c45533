#include "tests/support/pubcvt_runner.h"

const char PUBCVT_BANNER[] = "PFS:FP PUBCVT Image File Translator: V1.6\n\n";

ProcessResult run_pubcvt(const std::string& directory, const std::vector<std::string>& args, long file_size_limit) {
  std::vector<std::string> argv = {PUBCVT_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  ProcessOptions options;
  options.directory = directory;
  options.file_size_limit = file_size_limit;
  return run_process(argv, options);
}

std::string success_output(const std::string& size, const std::string& input, const std::string& output,
                           const std::string& natural) {
  return std::string(PUBCVT_BANNER) + "First Publisher " + size + " ART file: " + input + " to " + output + "\n" +
         "\"Natural\" picture size is " + natural + " inches.\n";
}
