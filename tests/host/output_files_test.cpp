// What the picture programs leave at OUTPUT whatever it is and however the
// run ends: a device or a FIFO written in place and kept, a link kept as a
// link, the file it leads to and a file that was there replaced only by a
// whole new one, and no file of a failed run (nor a temporary one) left.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "tests/support/run_process.h"
#include "tests/support/test_files.h"

namespace {

const std::string ROOT = std::string(TESTS_DIR) + "/..";
const Bytes OLD = {'O', 'L', 'D', ' ', 'F', 'I', 'L', 'E', '\n'};

enum class Program { Pubcvt, Thumbnailer, Pmicons };
enum class Target { Device, Fifo, LinkToDevice, LinkToFile, OldFile };
enum class Ending { Good, BadInput, CutInput, WriteFails };

const char* program_name(Program p) {
  return p == Program::Pubcvt ? "pubcvt" : p == Program::Thumbnailer ? "thumbnailer" : "pmicons";
}

// The command of a run in the test's folder: its input junk (found so
// before OUTPUT is opened) or a picture cut short (found so after), or a
// library of no shape.
std::vector<std::string> command(Program program, Ending ending) {
  const std::string art = ending == Ending::BadInput   ? "junk.art"
                          : ending == Ending::CutInput ? "cut.art"
                                                       : "sample.art";
  const bool bad = ending == Ending::BadInput || ending == Ending::CutInput;
  switch (program) {
    case Program::Pubcvt: return {PUBCVT_PATH, art, "out.png"};
    case Program::Thumbnailer: return {THUMBNAILER_PATH, "-s", "128", art, "out.png"};
    default: return {PMICONS_PATH, "/o", bad ? "JUNK" : "SAMPLE", "1", "pics"};
  }
}

// Where the program writes: pmicons into its folder under the icon's name.
std::string output_in(Program program, const TempDir& dir) {
  return program == Program::Pmicons ? dir.file("pics/SAMPLE-1-DISC.png") : dir.file("out.png");
}

struct Node {
  bool exists = false;
  mode_t type = 0;
  dev_t device = 0;
  std::string link;
};

Node node_at(const std::string& path) {
  Node node;
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return node;
  node.exists = true;
  node.type = info.st_mode & S_IFMT;
  node.device = info.st_rdev;
  if (S_ISLNK(info.st_mode)) {
    char target[4096];
    const ssize_t n = readlink(path.c_str(), target, sizeof target);
    node.link.assign(target, n > 0 ? static_cast<size_t>(n) : 0);
  }
  return node;
}

bool same_node(const Node& a, const Node& b) {
  return a.exists == b.exists && a.type == b.type && a.device == b.device && a.link == b.link;
}

std::string names_in(const std::string& folder) { return run_shell("ls -A " + folder).out; }

TEST(OutputFiles, NothingOfTheUsersRemovedNothingHalfMadeLeft) {
  const bool root = geteuid() == 0;
  for (Program program : {Program::Pubcvt, Program::Thumbnailer, Program::Pmicons}) {
    for (Target target : {Target::Device, Target::Fifo, Target::LinkToDevice, Target::LinkToFile, Target::OldFile}) {
      if (target == Target::Device && !root) continue;  // a FIFO and the links stand for it
      for (Ending ending : {Ending::Good, Ending::BadInput, Ending::CutInput, Ending::WriteFails}) {
        const std::string what = std::string(program_name(program)) + " target " +
                                 std::to_string(static_cast<int>(target)) + " ending " +
                                 std::to_string(static_cast<int>(ending));
        TempDir dir;
        write_file(dir.file("junk.art"), Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9});
        const Bytes sample = read_file(ROOT + "/examples/sample.art");
        write_file(dir.file("sample.art"), sample);
        write_file(dir.file("cut.art"), Bytes(sample.begin(), sample.begin() + static_cast<long>(sample.size() / 2)));
        write_file(dir.file("JUNK.SDR"), Bytes(16, 'J'));
        write_file(dir.file("JUNK.SHP"), Bytes(600, 'J'));
        write_file(dir.file("SAMPLE.SDR"), read_file(ROOT + "/examples/PM/SAMPLE.SDR"));
        write_file(dir.file("SAMPLE.SHP"), read_file(ROOT + "/examples/PM/SAMPLE.SHP"));
        run_shell("mkdir pics users", dir.path());
        const std::string out = output_in(program, dir), users = dir.file("users/picture.png");
        write_file(users, OLD);
        int made = 0;
        if (target == Target::Device) made = mknod(out.c_str(), S_IFCHR | 0666, makedev(1, 3));  // as /dev/null
        if (target == Target::Fifo) made = mkfifo(out.c_str(), 0666);
        if (target == Target::LinkToDevice) made = symlink("/dev/null", out.c_str());
        if (target == Target::LinkToFile) made = symlink(users.c_str(), out.c_str());
        if (target == Target::OldFile) write_file(out, OLD);
        ASSERT_EQ(made, 0) << what;
        const Node before = node_at(out);
        const std::string folder = out.substr(0, out.rfind('/'));
        const std::string names_before = names_in(folder);

        ProcessOptions options;
        options.directory = dir.path();
        if (ending == Ending::WriteFails) options.file_size_limit = 100;
        const ProcessResult r = run_process(command(program, ending), options);

        EXPECT_TRUE(same_node(node_at(out), before)) << what;
        EXPECT_EQ(names_in(folder), names_before) << what << ": no file of the run beside it";
        if (target != Target::LinkToFile) {
          EXPECT_EQ(read_file(users), OLD) << what;
        }
        // Only regular files have a size limit; pmicons' scratch file is one.
        const bool writes_through =
            (target == Target::Device || target == Target::LinkToDevice) && program != Program::Pmicons;
        const bool good = ending == Ending::Good || (ending == Ending::WriteFails && writes_through);
        // A FIFO nobody reads fails at once rather than wait.
        EXPECT_EQ(r.exit_status, good && target != Target::Fifo ? 0 : 1) << what << ": " << r.err;
        const std::string file = target == Target::LinkToFile ? users : out;
        if (target == Target::LinkToFile || target == Target::OldFile) {
          const Bytes now = read_file(file);
          if (r.exit_status == 0) {
            EXPECT_EQ(run_process({"pngcheck", "-q", file}).exit_status, 0) << what;
          } else if (program != Program::Pubcvt || ending == Ending::BadInput) {
            EXPECT_EQ(now, OLD) << what;  // pubcvt keeps what it wrote, as its runs always have
          }
        }
      }
    }
  }
}

// Standard output given by its name (a pipe here) takes the whole picture.
TEST(OutputFiles, StandardOutputByName) {
  TempDir dir;
  ProcessResult r = run_process({THUMBNAILER_PATH, "-s", "64", ROOT + "/examples/sample.art", "/dev/stdout"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  write_file(dir.file("o.png"), Bytes(r.out.begin(), r.out.end()));
  EXPECT_EQ(run_process({"pngcheck", "-q", dir.file("o.png")}).exit_status, 0);
}

}  // namespace
