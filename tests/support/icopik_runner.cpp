#include "tests/support/icopik_runner.h"

ProcessResult run_icopik(const std::string& drive, const std::vector<std::string>& args, const IcopikRun& how) {
  std::vector<std::string> argv;
  // The tests may run as root, who passes every permission check.
  if (how.as_nobody) argv = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  argv.push_back(ICOPIK_PATH);
  argv.insert(argv.end(), args.begin(), args.end());
  ProcessOptions options;
  options.directory = how.directory.empty() ? drive : how.directory;
  options.input = how.input;
  options.close_input = how.close_input;
  options.environment = {"ICOPIK_DRIVE_C=" + drive};
  options.file_size_limit = how.file_size_limit;
  options.umask = how.umask;
  options.output_path = how.output_path;
  options.output_pipe_closed = how.output_pipe_closed;
  options.timeout_seconds = how.timeout_seconds;
  return run_process(argv, options);
}
