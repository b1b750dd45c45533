// Drive C: below ICOPIK_DRIVE_C: names found as DOS finds them, never above the root.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "extractor/drive_c.h"
#include "tests/support/test_files.h"

namespace {

// Each test gets its own directory as the drive root, named through the environment, which is
// process-wide; TearDown unsets it so that later tests do not inherit the setting.
class DriveC : public ::testing::Test {
 protected:
  TempDir root;
  void SetUp() override {
    setenv("ICOPIK_DRIVE_C", root.path().c_str(), 1);
    mkdir(root.file("pm").c_str(), 0755);
    mkdir(root.file("pm/Old").c_str(), 0755);
    write_file(root.file("pm/animals.shp"), Bytes(1, 0));
    // These two names differ only in case, so the fixture needs a case-sensitive file system to
    // hold both.
    write_file(root.file("pm/Zoo.SHP"), Bytes(1, 0));
    write_file(root.file("pm/ZOO.shp"), Bytes(1, 0));
  }
  void TearDown() override { unsetenv("ICOPIK_DRIVE_C"); }
};

// Both kinds of slash separate parts, and a part that matches nothing keeps its typed spelling. A
// step up from the root stays there: in PM\..\..\..\etc\passwd the first one undoes PM and the
// other two change nothing.
TEST_F(DriveC, Paths) {
  const std::string r = root.path();
  const struct {
    const char* dos;
    std::string host;
  } cases[] = {
      {"c:\\PM\\ANIMALS.SHP", r + "/pm/animals.shp"},
      {"C:/pm/animals.shp", r + "/pm/animals.shp"},
      {"c:\\PM\\ZOO.SHP", r + "/pm/ZOO.shp"},  // first in byte order
      {"c:\\PM\\Zoo.SHP", r + "/pm/Zoo.SHP"},  // exact match first
      {"c:\\PM\\NEW.SDR", r + "/pm/NEW.SDR"},  // to be created: as formed
      {"c:\\PM\\old\\X.SHP", r + "/pm/Old/X.SHP"},
      {"c:\\PM\\..\\..\\..\\etc\\passwd", r + "/etc/passwd"},
      {"c:\\PM\\../../../../x", r + "/x"},
      {"c:\\PM\\A\\\\B.SHP", r + "/pm/A/B.SHP"},
      {"c:\\PM\\.\\ANIMALS.SHP", r + "/pm/animals.shp"},
      {"c:\\PM\\", r + "/pm"},
      {"icopik.SDR", "icopik.SDR"},
  };
  for (const auto& c : cases) EXPECT_EQ(host_path(c.dos), c.host) << c.dos;
}

// The result is the path below the root, with the host's letter case and DOS separators.
TEST_F(DriveC, CurrentDirectory) {
  char saved[4096];
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  std::string relative = "x";
  ASSERT_EQ(chdir(root.file("pm/Old").c_str()), 0);
  EXPECT_TRUE(current_directory_below_root(relative));
  EXPECT_EQ(relative, "pm\\Old");
  ASSERT_EQ(chdir(root.path().c_str()), 0);
  EXPECT_TRUE(current_directory_below_root(relative));
  EXPECT_EQ(relative, "");
  // A directory outside the drive root is reported as the root itself: success with an empty path.
  ASSERT_EQ(chdir("/"), 0);
  EXPECT_TRUE(current_directory_below_root(relative));
  EXPECT_EQ(relative, "");
  // The working directory belongs to the whole process, so tests that run later would otherwise
  // start from the host's root.
  ASSERT_EQ(chdir(saved), 0);
}

}  // namespace
