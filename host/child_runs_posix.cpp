#include "host/child_runs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

volatile sig_atomic_t noticed_signal = 0;
int notice_pipe[2] = {-1, -1};

void on_ending_signal(int signal_number) {
  const int saved = errno;
  if (noticed_signal == 0) noticed_signal = signal_number;
  const char byte = 1;
  if (notice_pipe[1] >= 0) (void)!write(notice_pipe[1], &byte, 1);
  errno = saved;
}

constexpr int NOTICED[] = {SIGINT, SIGTERM, SIGHUP};

// What a child does before its own work: the ending signals back to their
// actions at the program's start, no notice pipe.
void as_child() {
  for (int signal_number : NOTICED) {
    struct sigaction current;
    if (sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == on_ending_signal)
      signal(signal_number, SIG_DFL);
  }
  if (notice_pipe[0] >= 0) {
    close(notice_pipe[0]);
    close(notice_pipe[1]);
  }
  notice_pipe[0] = notice_pipe[1] = -1;
  noticed_signal = 0;
}

bool make_pipe(int fds[2]) {
  if (pipe(fds) != 0) return false;
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  fcntl(fds[1], F_SETFD, FD_CLOEXEC);
  return true;
}

void close_fd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// In the child: standard input from /dev/null, output and error to their
// pipes (or /dev/null).
void child_descriptors(int out, int err) {
  const int null = open("/dev/null", O_RDWR);
  dup2(null, 0);
  dup2(out >= 0 ? out : null, 1);
  dup2(err >= 0 ? err : null, 2);
  for (int fd : {null, out, err})
    if (fd > 2) close(fd);
}

struct Pipes {
  int out[2] = {-1, -1};
  int err[2] = {-1, -1};
};

bool open_pipes(bool keep_out, Pipes& pipes, std::string& failure) {
  if ((keep_out && !make_pipe(pipes.out)) || !make_pipe(pipes.err)) {
    failure = std::strerror(errno);
    for (int* fd : {&pipes.out[0], &pipes.out[1], &pipes.err[0], &pipes.err[1]}) close_fd(*fd);
    return false;
  }
  return true;
}

void parent_side(Pipes& pipes, int pid, size_t kept, ChildRun& run) {
  close_fd(pipes.out[1]);
  close_fd(pipes.err[1]);
  run = ChildRun();
  run.pid = pid;
  run.out_fd = pipes.out[0];
  run.err_fd = pipes.err[0];
  run.out_limit = kept;
}

std::vector<char*> argv_of(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// Reads what is there; false at the end of the pipe.
bool read_some(int fd, std::string& into, size_t limit, bool& cut) {
  char buffer[8192];
  const ssize_t got = read(fd, buffer, sizeof buffer);
  if (got < 0) return errno == EINTR || errno == EAGAIN;
  if (got == 0) return false;
  const size_t room = into.size() < limit ? limit - into.size() : 0;
  const size_t taken = static_cast<size_t>(got) < room ? static_cast<size_t>(got) : room;
  into.append(buffer, taken);
  if (taken < static_cast<size_t>(got)) cut = true;
  return true;
}

void reap(ChildRun& run, int wait_status) {
  run.ended = true;
  run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

// Reads a child's pipes to their end once it has ended: a child is over
// when it has exited and closed both.
void drain(ChildRun& run) {
  bool cut = false;
  while (run.out_fd >= 0 && read_some(run.out_fd, run.out, run.out_limit, run.out_cut)) {}
  while (run.err_fd >= 0 && read_some(run.err_fd, run.err, run.out_limit, cut)) {}
  close_fd(run.out_fd);
  close_fd(run.err_fd);
}

// Forks with the pipes open: the child (0) has its descriptors and signals
// set up; the parent gets the pid, or -1 with the pipes closed and `failure` set.
pid_t fork_child(Pipes& pipes, bool own_group, std::string& failure) {
  fflush(nullptr);  // nothing buffered here is written twice by the child
  const pid_t pid = fork();
  if (pid < 0) {
    failure = std::strerror(errno);
    for (int* fd : {&pipes.out[0], &pipes.out[1], &pipes.err[0], &pipes.err[1]}) close_fd(*fd);
  } else if (pid == 0) {
    as_child();
    if (own_group) setpgid(0, 0);
    child_descriptors(pipes.out[1], pipes.err[1]);
  } else if (own_group) {
    setpgid(pid, pid);  // as the child does: whichever comes first
  }
  return pid;
}

}  // namespace

bool start_program(const std::vector<std::string>& arguments, const ChildLimits& limits, size_t kept, ChildRun& run,
                   std::string& failure) {
  Pipes pipes;
  if (!open_pipes(true, pipes, failure)) return false;
  std::vector<char*> argv = argv_of(arguments);
  const pid_t pid = fork_child(pipes, false, failure);
  if (pid < 0) return false;
  if (pid == 0) {
    if (!limits.folder.empty() && chdir(limits.folder.c_str()) != 0) _exit(127);
    if (limits.file_limit > 0) {
      struct rlimit size = {static_cast<rlim_t>(limits.file_limit), static_cast<rlim_t>(limits.file_limit)};
      setrlimit(RLIMIT_FSIZE, &size);
    }
    if (limits.seconds > 0) {
      struct rlimit cpu = {limits.seconds, limits.seconds + 1};
      setrlimit(RLIMIT_CPU, &cpu);
    }
    signal(SIGXFSZ, SIG_IGN);  // a write past the bound fails, the program goes on to the next member
    execvp(argv[0], argv.data());
    _exit(127);
  }
  parent_side(pipes, pid, kept, run);
  return true;
}

bool start_copy(int (*main_line)(int, const char* const*), const std::vector<std::string>& arguments, bool keep_out,
                size_t kept, ChildRun& run, std::string& failure, bool own_group) {
  Pipes pipes;
  if (!open_pipes(keep_out, pipes, failure)) return false;
  std::vector<char*> argv = argv_of(arguments);
  const pid_t pid = fork_child(pipes, own_group, failure);
  if (pid < 0) return false;
  if (pid == 0) {
    const int status = main_line(static_cast<int>(arguments.size()), argv.data());
    fflush(stdout);
    fflush(stderr);
    _exit(status);
  }
  parent_side(pipes, pid, kept, run);
  run.own_group = own_group;
  return true;
}

std::vector<ChildRun*> wait_children(const std::vector<ChildRun*>& running, int milliseconds) {
  std::vector<ChildRun*> ended;
  for (;;) {
    std::vector<pollfd> watched;
    std::vector<ChildRun*> owners;
    std::vector<bool> is_out;
    for (ChildRun* run : running) {
      for (int fd : {run->out_fd, run->err_fd}) {
        if (fd < 0) continue;
        watched.push_back({fd, POLLIN, 0});
        owners.push_back(run);
        is_out.push_back(fd == run->out_fd);
      }
    }
    if (notice_pipe[0] >= 0) watched.push_back({notice_pipe[0], POLLIN, 0});
    // A child whose pipes are closed is waited for directly.
    for (ChildRun* run : running) {
      if (run->ended || run->out_fd >= 0 || run->err_fd >= 0) continue;
      int wait_status = 0;
      if (waitpid(run->pid, &wait_status, 0) == run->pid) reap(*run, wait_status);
      ended.push_back(run);
    }
    if (!ended.empty() || noticed_signal != 0) return ended;
    const int ready = poll(watched.data(), watched.size(), milliseconds);
    if (ready <= 0) return ended;
    for (size_t i = 0; i < owners.size(); ++i) {
      if (watched[i].revents == 0) continue;
      ChildRun& run = *owners[i];
      bool cut = false;
      int& fd = is_out[i] ? run.out_fd : run.err_fd;
      if (!read_some(fd, is_out[i] ? run.out : run.err, run.out_limit, is_out[i] ? run.out_cut : cut)) close_fd(fd);
    }
  }
}

void end_child(ChildRun& run) {
  if (run.ended || run.pid < 0) return;
  if (run.own_group) kill(-run.pid, SIGKILL);  // what it started, too
  kill(run.pid, SIGKILL);
  drain(run);
  int wait_status = 0;
  while (waitpid(run.pid, &wait_status, 0) < 0 && errno == EINTR) {}
  reap(run, wait_status);
}

void notice_ending_signals() {
  if (notice_pipe[0] < 0 && make_pipe(notice_pipe)) {
    fcntl(notice_pipe[0], F_SETFL, O_NONBLOCK);
    fcntl(notice_pipe[1], F_SETFL, O_NONBLOCK);
  }
  for (int signal_number : NOTICED) {
    struct sigaction current;
    if (sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = on_ending_signal;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
  }
}

int ending_signal_noticed() { return noticed_signal; }

void end_as_signalled(int signal_number) {
  signal(signal_number, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);
}

unsigned processor_count() {
  const long count = sysconf(_SC_NPROCESSORS_ONLN);
  return count > 0 ? static_cast<unsigned>(count) : 1u;
}
