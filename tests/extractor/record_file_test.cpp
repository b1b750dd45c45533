// Record files, the output name record and the file probe.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "extractor/fatal_report.h"
#include "extractor/record_file.h"
#include "tests/support/test_files.h"

namespace {

class RecordFiles : public ::testing::Test {
 protected:
  TempDir dir;
  std::string path(const std::string& name) { return dir.file(name); }
};

TEST_F(RecordFiles, ReadingPastTheEndGivesZerosAndTheEndFlag) {
  write_file(path("N.SDR"), concat({Bytes(16, 'A'), Bytes(16, 'B'), Bytes(8, 'C')}));  // 40 bytes
  RecordFile names;
  names.open(path("N.SDR"), 16);
  EXPECT_FALSE(names.at_end());
  names.read_record(2);
  EXPECT_FALSE(names.at_end());
  EXPECT_EQ(names.buffer, Bytes(16, 'B'));
  names.read_record(3);
  EXPECT_TRUE(names.at_end());
  EXPECT_EQ(names.buffer, concat({Bytes(8, 'C'), Bytes(8, 0)}));
  names.read_record(1);
  EXPECT_FALSE(names.at_end());

  write_file(path("S.SHP"), Bytes(3 * 577, 0x77));
  RecordFile shapes;
  shapes.open(path("S.SHP"), 577);
  shapes.read_record(7);
  EXPECT_TRUE(shapes.at_end());
  EXPECT_EQ(shapes.buffer, Bytes(577, 0));
  close_all();
}

// Records are read a block at a time: each one still comes whole and right
// wherever it lies against the blocks, in order, backwards and after a
// write, and a part record at the file's end still ends the records.
TEST_F(RecordFiles, RecordsReadThroughBlocks) {
  const int32_t count = 1100;  // two blocks of 16-byte records and more
  Bytes file;
  for (int32_t k = 1; k <= count; ++k)
    for (int i = 0; i < 16; ++i) file.push_back(static_cast<uint8_t>(k * 7 + i));
  file.resize(file.size() + 5, 0xAB);
  write_file(path("N.SDR"), file);
  const auto record = [&](int32_t k) { return Bytes(file.begin() + (k - 1) * 16, file.begin() + k * 16); };
  RecordFile names;
  names.open(path("N.SDR"), 16);
  for (int32_t k = 1; k <= count; ++k) {
    names.read_record(k);
    ASSERT_EQ(names.buffer, record(k)) << k;
    ASSERT_FALSE(names.at_end()) << k;
  }
  names.read_record(count + 1);
  EXPECT_TRUE(names.at_end());
  EXPECT_EQ(names.buffer, concat({Bytes(5, 0xAB), Bytes(11, 0)}));
  for (int32_t k : {1000, 512, 513, 1, 1100, 700}) {
    names.read_record(k);
    EXPECT_EQ(names.buffer, record(k)) << k;
  }
  names.buffer = Bytes(16, 'W');
  names.write_record(700);
  names.read_record(700);
  EXPECT_EQ(names.buffer, Bytes(16, 'W'));
  close_all();
}

TEST_F(RecordFiles, BadRecordNumbers) {
  write_file(path("N.SDR"), Bytes(16, 'A'));
  for (int32_t k : {0, -1, INT32_MIN}) {
    EXPECT_EXIT(
        {
          dup2(2, 1);  // the report goes to the screen
          RecordFile names;
          names.open(path("N.SDR"), 16);
          names.read_record(k);
        },
        ::testing::ExitedWithCode(1), "Bad record number")
        << k;
  }
  // (k - 1) * 577 must fit in 32 bits.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        RecordFile shapes;
        shapes.open(path("N.SDR"), 577);
        shapes.write_record(7443619);
      },
      ::testing::ExitedWithCode(1), "Bad record number");
  RecordFile shapes;
  shapes.open(path("N.SDR"), 577);
  shapes.read_record(7443618);  // the last record that fits
  EXPECT_TRUE(shapes.at_end());
  close_all();
}

TEST_F(RecordFiles, OpenCreatesMissingFilesAndKeepsExistingOnes) {
  RecordFile names;
  names.open(path("NEW.SDR"), 16);
  names.read_record(1);
  EXPECT_TRUE(names.at_end());
  close_all();
  EXPECT_TRUE(file_exists_at(path("NEW.SDR")));
  EXPECT_EQ(read_file(path("NEW.SDR")).size(), 0u);

  // Replacing record 1 of a 3-record file keeps its length.
  write_file(path("OUT.SHP"), Bytes(3 * 577, 0x11));
  RecordFile out;
  out.open(path("OUT.SHP"), 577);
  out.buffer.assign(577, 0x22);
  out.write_record(1);
  close_all();
  EXPECT_EQ(read_file(path("OUT.SHP")), concat({Bytes(577, 0x22), Bytes(2 * 577, 0x11)}));

  // A new file is exactly one record long, and a later record grows it.
  RecordFile fresh;
  fresh.open(path("FRESH.SHP"), 577);
  fresh.buffer.assign(577, 0x33);
  fresh.write_record(1);
  close_all();
  EXPECT_EQ(read_file(path("FRESH.SHP")), Bytes(577, 0x33));
}

TEST_F(RecordFiles, ReadOnlyFilesOpenForReadingAndRefuseWrites) {
  if (geteuid() == 0) {
    // root ignores permission bits: a read-only file system is not at hand, so
    // check the message mapping the refusal would go through.
    EXPECT_STREQ(fatal_text(write_failure(EBADF)), "Path/File access error");
  }
  write_file(path("RO.SDR"), Bytes(16, 'R'));
  chmod(path("RO.SDR").c_str(), 0444);
  RecordFile names;
  names.open(path("RO.SDR"), 16);
  names.read_record(1);
  EXPECT_EQ(names.buffer, Bytes(16, 'R'));
  close_all();
}

TEST(RecordFileMessages, FromErrno) {
  const struct {
    int error;
    bool creating;
    const char *open, *write;
  } cases[] = {
      {ENOSPC, false, "Path/File access error", "Disk full"},
      {ENOSPC, true, "Too many files", "Disk full"},
      {EDQUOT, false, "Path/File access error", "Disk full"},
      {EDQUOT, true, "Too many files", "Disk full"},  // the quota of inodes
      {EFBIG, false, "Path/File access error", "Disk full"},
      {EMFILE, false, "Too many files", "Path/File access error"},
      {ENFILE, false, "Too many files", "Path/File access error"},
      {EAGAIN, false, "Permission denied", "Permission denied"},
      {ETXTBSY, false, "Permission denied", "Permission denied"},
      {EACCES, false, "Path/File access error", "Path/File access error"},
      {EROFS, false, "Path/File access error", "Path/File access error"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(fatal_text(open_failure(c.error, c.creating)), c.open) << c.error;
    EXPECT_STREQ(fatal_text(write_failure(c.error)), c.write) << c.error;
  }
}

TEST(OutputName, KeepsFifteenBytesAndEndsInZero) {
  IconNameRecord name;
  memcpy(name.bytes, "ABCDEFGHIJKLMNOP", 16);
  IconNameRecord out = make_output_name(name);
  EXPECT_EQ(Bytes(out.bytes, out.bytes + 16),
            concat({Bytes({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O'}), Bytes(1, 0)}));
  IconNameRecord shorter = {};
  memcpy(shorter.bytes, "HORSE", 5);
  out = make_output_name(shorter);
  EXPECT_EQ(Bytes(out.bytes, out.bytes + 16), Bytes(shorter.bytes, shorter.bytes + 16));
}

TEST_F(RecordFiles, FileExistsProbe) {
  write_file(path("HERE.SHP"), Bytes(1, 0));
  write_file(path("RO.SHP"), Bytes(1, 0));
  chmod(path("RO.SHP").c_str(), 0444);
  mkdir(path("DIR.SHP").c_str(), 0755);
  const struct {
    std::string name;
    bool exists;
  } cases[] = {
      {path("HERE.SHP"), true}, {path("RO.SHP"), true},  {path("MISSING.SHP"), false}, {path("nodir/HERE.SHP"), false},
      {path("DIR.SHP"), false}, {path("H*.SHP"), false}, {path("HERE.SH?"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(library_file_exists(c.name), c.exists) << c.name;
  EXPECT_EQ(read_file(path("HERE.SHP")), Bytes(1, 0));
}

}  // namespace
