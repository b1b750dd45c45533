// The extractor's dialogue through pipes: exact screens, answers, records
// and the ways it ends.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <regex>

#include "tests/support/icon_library.h"
#include "tests/support/icopik_runner.h"
#include "tests/support/run_process.h"
#include "tests/support/test_files.h"

namespace {

const char NOTICE[] = "PrintMaster Icon files (.SDR and SHP) must be in subdirectory C:\\PM\n";
const char ICON_PROMPT[] = "WHICH ICON NUMBER? ";
const char FILE_PROMPT[] = "WHICH FILE NAME (W/OUT EXTENSION)? ";
const char WRITING[] = "Writing ICOPIK.sdr and ICOPIK.shp containing ";

class Icopik : public ::testing::Test {
 protected:
  TempDir drive;  // plays drive C:, and is the current directory
  void SetUp() override { mkdir(drive.file("PM").c_str(), 0755); }

  ProcessResult run(const std::vector<std::string>& args, const std::string& input, bool close_input = false) {
    IcopikRun how;
    how.input = input;
    how.close_input = close_input;
    ProcessResult r = run_icopik(drive.path(), args, how);
    EXPECT_FALSE(r.timed_out);
    return r;
  }
  void library(const std::string& base, const std::vector<std::string>& names) {
    write_library(drive.file("PM"), base, names);
  }
};

// A listing entry as shown: the number in at least three columns, a blank,
// the 16 bytes (zeros as blanks).
std::string entry(int k, const std::string& name) {
  std::string number = std::to_string(k);
  if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
  std::string shown = name;
  shown.resize(16, ' ');
  return number + " " + shown;
}

TEST_F(Icopik, FourNamesMakeOneFullLineThenAnEmptyLine) {
  library("ANIMALS", {"CAT", "DOG", "ABCDEFGHIJKLMNOP", "BIRD"});
  ProcessResult r = run({"animals"}, "2\n");
  EXPECT_EQ(r.exit_status, 0) << r.out;
  const std::string line = entry(1, "CAT") + entry(2, "DOG") + entry(3, "ABCDEFGHIJKLMNOP") + entry(4, "BIRD");
  ASSERT_EQ(line.size(), 80u);
  EXPECT_EQ(r.out, std::string(NOTICE) + line + "\n\n" + ICON_PROMPT + WRITING + "DOG             \n");
  EXPECT_EQ(read_file(drive.file("icopik.SDR")), name_record("DOG"));
  EXPECT_EQ(read_file(drive.file("icopik.SHP")), shape_record(2));
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
}

TEST_F(Icopik, FiveNamesAndTheSixteenLetterName) {
  library("ANIMALS", {"CAT", "DOG", "ABCDEFGHIJKLMNOP", "BIRD", "FISH"});
  ProcessResult r = run({"  animals"}, "3\n");
  EXPECT_EQ(r.exit_status, 0);
  const std::string line = entry(1, "CAT") + entry(2, "DOG") + entry(3, "ABCDEFGHIJKLMNOP") + entry(4, "BIRD");
  EXPECT_EQ(r.out,
            std::string(NOTICE) + line + "\n" + entry(5, "FISH") + "\n" + ICON_PROMPT + WRITING + "ABCDEFGHIJKLMNOP\n");
  EXPECT_EQ(read_file(drive.file("icopik.SDR")), concat({name_record("ABCDEFGHIJKLMNO"), Bytes()}));
}

TEST_F(Icopik, ThousandthNameIsShownWhole) {
  std::vector<std::string> names;
  for (int i = 1; i <= 1001; ++i) names.push_back("N" + std::to_string(i));
  library("BIG", names);
  ProcessResult r = run({"big"}, "1000\n");
  EXPECT_EQ(r.exit_status, 0);
  // Wider entries, and still a line end after every fourth.
  EXPECT_NE(r.out.find("\n" + entry(997, "N997") + entry(998, "N998") + entry(999, "N999") + "1000 N1000           \n" +
                       "1001 N1001           \n" + ICON_PROMPT),
            std::string::npos);
  EXPECT_EQ(read_file(drive.file("icopik.SHP")), shape_record(1000));
}

// Past 2^24 records a single-precision counter would stop counting, and
// the listing would never end.
TEST_F(Icopik, CountsPastTheFloatLimit) {
  const long records = (1L << 24) + 2;
  run_shell("truncate -s " + std::to_string(records * 16) + " PM/HUGE.SDR && truncate -s 577 PM/HUGE.SHP",
            drive.path());
  IcopikRun how;
  how.input = "1\n";
  how.output_path = "/dev/null";
  how.timeout_seconds = 120;
  ProcessResult r = run_icopik(drive.path(), {"huge"}, how);
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(read_file(drive.file("icopik.SHP")), Bytes(577, 0));
}

TEST_F(Icopik, IconAnswers) {
  library("ANIMALS", {"ONE", "TWO", "THREE", "FOUR"});
  const struct {
    std::string answer;
    int icon;
  } cases[] = {
      {"2.5", 2},
      {"3.5", 4},
      {" 1 ", 1},
      {"4.5", 4},
      {"1e0", 1},
      {"4.4", 4},
      {"1\0"
       "9",
       1},
      {"1" + std::string(254, ' ') + "x", 1},  // a zero byte, and byte 256, end the answer
  };
  for (const auto& c : cases) {
    ProcessResult r = run({"animals"}, std::string(c.answer) + "\n");
    EXPECT_EQ(r.exit_status, 0) << c.answer;
    EXPECT_EQ(read_file(drive.file("icopik.SHP")), shape_record(c.icon)) << c.answer;
  }
}

TEST_F(Icopik, BadRecordNumbersEndTheRunBeforeTheOutputOpens) {
  library("ANIMALS", {"ONE"});
  // Beyond the listed icons too: there is nothing to copy there.
  for (const char* answer : {"0", "-1", "", ".5", "-0", "1e40", "-1e40", "4294967296", "2147483648", "2", "1.6"}) {
    ProcessResult r = run({"animals"}, std::string(answer) + "\n");
    EXPECT_EQ(r.exit_status, 1) << answer;
    EXPECT_NE(r.out.find(std::string(ICON_PROMPT) + "\nBad record number in module ICOPIK\n"), std::string::npos)
        << answer << ": " << r.out;
    EXPECT_FALSE(file_exists_at(drive.file("icopik.SDR"))) << answer;
  }
}

TEST_F(Icopik, RedoFromStart) {
  library("ANIMALS", {"ONE"});
  library("A,B", {"COMMA"});
  ProcessResult r = run({"animals"}, "1,2\nx\n1\n");
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_NE(r.out.find(std::string(ICON_PROMPT) + "\nRedo from start\n" + ICON_PROMPT + "\nRedo from start\n" +
                       ICON_PROMPT + WRITING),
            std::string::npos)
      << r.out;
  r = run({"animals"}, "1" + std::string(253, ' ') + "x\n1\n");  // byte 255 is still part of the answer
  EXPECT_NE(r.out.find(std::string(ICON_PROMPT) + "\nRedo from start\n" + ICON_PROMPT + WRITING), std::string::npos);
  r = run({}, "A,B\n\"A,B\"\n1\n");
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_NE(r.out.find(std::string(FILE_PROMPT) + "\nRedo from start\n" + FILE_PROMPT + entry(1, "COMMA")),
            std::string::npos)
      << r.out;
}

TEST_F(Icopik, AskingForTheLibrary) {
  library("ANIMALS", {"ONE"});
  write_file(drive.file("PM/zoo.sdr.bak"), Bytes());
  mkdir(drive.file("PM/OLD.SDR").c_str(), 0755);
  write_file(drive.file("PM/.HIDDEN.SDR"), Bytes());
  ProcessResult r = run({}, "zoo\nanimals\n1\n");
  EXPECT_EQ(r.exit_status, 0) << r.out;
  const std::string listing = "C:\\\nANIMALS .SDR      OLD     .SDR<DIR> \n";
  const std::regex free_line(" [0-9]+ Bytes free\n");
  std::string out = std::regex_replace(r.out, free_line, " N Bytes free\n");
  EXPECT_EQ(out, std::string(NOTICE) + listing + " N Bytes free\n" + FILE_PROMPT + "File c:\\PM\\zoo Does NOT EXIST\n" +
                     listing + " N Bytes free\n" + FILE_PROMPT + entry(1, "ONE") + "\n" + ICON_PROMPT + WRITING +
                     "ONE             \n");
}

TEST_F(Icopik, NotFoundNamesAreShownAsTyped) {
  library("ANIMALS", {"ONE"});
  ProcessResult r = run({"animals.sdr"}, "\n");
  EXPECT_NE(r.out.find("File c:\\PM\\ANIMALS.SDR Does NOT EXIST\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(std::string(FILE_PROMPT) + "File c:\\PM\\ Does NOT EXIST\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.out.find("\nInput past end of file in module ICOPIK\n"), std::string::npos);
}

// Refusals that come before the "Writing" line; none of them writes a byte.
TEST_F(Icopik, DamagedOrSelfCopyingLibrariesAreRefused) {
  library("ANIMALS", {"ONE", "TWO"});
  const Bytes names = read_file(drive.file("PM/ANIMALS.SDR")), shapes = read_file(drive.file("PM/ANIMALS.SHP"));
  write_file(drive.file("PM/SHORT.SDR"), names);
  write_file(drive.file("PM/SHORT.SHP"), Bytes(shapes.begin(), shapes.begin() + 577 + 300));
  write_file(drive.file("PM/NOSHAPE.SDR"), names);
  write_file(drive.file("PM/NOSHAPE.SHP"), Bytes());
  write_file(drive.file("PM/icopik.SDR"), names);
  write_file(drive.file("PM/icopik.SHP"), shapes);
  const struct {
    std::string directory;
    std::vector<std::string> args;
    const char* link_sdr_to;
    const char* message;
  } cases[] = {
      {"", {"short"}, nullptr, "Input past end of file"},
      {"", {"noshape"}, nullptr, "Input past end of file"},
      {"PM", {"icopik"}, nullptr, "Output library is the input library"},
      {"", {"animals"}, "PM/ANIMALS.SHP", "Output library is the input library"},
  };
  for (const auto& c : cases) {
    run_shell("rm -f icopik.SDR icopik.SHP", drive.path());
    if (c.link_sdr_to != nullptr) symlink(c.link_sdr_to, drive.file("icopik.SDR").c_str());
    IcopikRun how;
    how.directory = drive.file(c.directory);
    how.input = "2\n";
    ProcessResult r = run_icopik(drive.path(), c.args, how);
    EXPECT_EQ(r.exit_status, 1) << c.message;
    EXPECT_NE(r.out.find(std::string(ICON_PROMPT) + "\n" + c.message + " in module ICOPIK\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find(WRITING), std::string::npos);
    EXPECT_EQ(read_file(drive.file("PM/ANIMALS.SHP")), shapes);
    EXPECT_EQ(read_file(drive.file("PM/icopik.SDR")), names);
    EXPECT_EQ(read_file(drive.file("PM/icopik.SHP")), shapes);
    if (c.directory.empty() && c.link_sdr_to == nullptr) {
      EXPECT_FALSE(file_exists_at(drive.file("icopik.SDR")));
    }
  }
}

TEST_F(Icopik, ExistingOutputKeepsItsOtherRecords) {
  library("ANIMALS", {"ONE", "TWO"});
  write_file(drive.file("icopik.SHP"), Bytes(3 * 577, 0xEE));
  ProcessResult r = run({"animals"}, "2\n");
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(read_file(drive.file("icopik.SHP")), concat({shape_record(2), Bytes(2 * 577, 0xEE)}));
}

// A name file missing beside its shape file is created to be read (a new
// library); the run that then finds no icon in it removes it again.
TEST_F(Icopik, MissingNameFileIsNotLeftBehind) {
  write_file(drive.file("PM/LONE.SHP"), shape_record(1));
  ProcessResult r = run({"lone"}, "1\n");
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.out, std::string(NOTICE) + "\n" + ICON_PROMPT + "\nBad record number in module ICOPIK\n");
  EXPECT_FALSE(file_exists_at(drive.file("PM/LONE.SDR")));
  EXPECT_FALSE(file_exists_at(drive.file("icopik.SHP")));
}

// Outputs that cannot take the copy are refused before anything is
// written: the two outputs one file under two names, or a shape output that
// is a folder. A file the run created for it is removed again; one that was
// there before stays as it was.
TEST_F(Icopik, OutputsThatCannotTakeTheCopy) {
  library("ANIMALS", {"ONE", "TWO"});
  enum Shapes { LINK_TO_NAMES, FOLDER };
  const struct {
    Shapes shapes;
    bool names_there_before;
  } cases[] = {{LINK_TO_NAMES, false}, {LINK_TO_NAMES, true}, {FOLDER, false}, {FOLDER, true}};
  for (const auto& c : cases) {
    run_shell("rm -rf icopik.SDR icopik.SHP", drive.path());
    if (c.names_there_before) write_file(drive.file("icopik.SDR"), Bytes(20, 'x'));
    if (c.shapes == LINK_TO_NAMES) symlink("icopik.SDR", drive.file("icopik.SHP").c_str());
    if (c.shapes == FOLDER) mkdir(drive.file("icopik.SHP").c_str(), 0755);
    ProcessResult r = run({"animals"}, "2\n");
    SCOPED_TRACE(c.shapes);
    SCOPED_TRACE(c.names_there_before);
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_NE(r.out.find(std::string(ICON_PROMPT) + "\nPath/File access error in module ICOPIK\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find(WRITING), std::string::npos);
    if (c.names_there_before) {
      EXPECT_EQ(read_file(drive.file("icopik.SDR")), Bytes(20, 'x'));
    } else {
      EXPECT_FALSE(file_exists_at(drive.file("icopik.SDR")));
    }
  }
}

// A standard output that cannot be written: the message goes to standard
// error too, and a copy that completed ends with status 1, its files whole.
TEST_F(Icopik, ScreenThatCannotBeWritten) {
  library("ANIMALS", {"ONE", "TWO"});
  const struct {
    bool pipe_closed;
    const char* answer;
    const char* error;
    bool copied;
  } cases[] = {
      {false, "2\n", "Disk full in module ICOPIK\n", true},
      {true, "2\n", "Path/File access error in module ICOPIK\n", true},
      {false, "9\n", "Bad record number in module ICOPIK\n", false},
      {true, "", "Input past end of file in module ICOPIK\n", false},
  };
  for (const auto& c : cases) {
    run_shell("rm -f icopik.SDR icopik.SHP", drive.path());
    IcopikRun how;
    how.input = c.answer;
    how.output_path = c.pipe_closed ? "" : "/dev/full";
    how.output_pipe_closed = c.pipe_closed;
    ProcessResult r = run_icopik(drive.path(), {"animals"}, how);
    EXPECT_EQ(r.signal, 0) << c.error;
    EXPECT_EQ(r.exit_status, 1) << c.error;
    EXPECT_EQ(r.err, c.error);
    if (c.copied) {
      EXPECT_EQ(read_file(drive.file("icopik.SDR")), name_record("TWO")) << c.error;
      EXPECT_EQ(read_file(drive.file("icopik.SHP")), shape_record(2)) << c.error;
    }
  }
}

// A library whose file name holds a direction control is listed with the
// control's bytes as glyphs, so it cannot reorder the listing's line.
TEST_F(Icopik, ListingShowsFormatControlsAsGlyphs) {
  library("R\xe2\x80\xaeRDS", {"ONE"});
  ProcessResult r = run({}, "");
  EXPECT_NE(r.out.find("R\xce\x93\xc3\x87\xc2\xabRDS"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("\xe2\x80\xae"), std::string::npos) << r.out;
}

TEST_F(Icopik, WaysItEnds) {
  ProcessResult r = run({}, "");
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.out, std::string(NOTICE) + "C:\\\n\nFile not found in module ICOPIK\n");
  library("ANIMALS", {"ONE"});
  r = run({"animals"}, "");
  EXPECT_EQ(r.exit_status, 1);
  const std::string ending = std::string(ICON_PROMPT) + "\nInput past end of file in module ICOPIK\n";
  EXPECT_EQ(r.out.substr(r.out.size() - ending.size()), ending);
  r = run({"animals"}, "", true);
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.out.find("Input past end of file"), std::string::npos);
  r = run({"animals"}, "1");  // a last line without a line end is still an answer
  EXPECT_EQ(r.exit_status, 0);
  r = run({"animals"}, "1\r\n");  // answers written on DOS
  EXPECT_EQ(r.exit_status, 0);
}

TEST_F(Icopik, HostileInputs) {
  // Name records holding escape sequences never reach the output raw.
  library("EVIL", {"\x1b[2J\x1b]0;x\x07",
                   "\x9b"
                   "31m"});
  ProcessResult r = run({"evil"}, "1\n");
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(r.out.find('\x07'), std::string::npos);
  EXPECT_NE(r.out.find("\xe2\x86\x90[2J"), std::string::npos);  // ESC as its glyph

  // A name file that is a directory.
  write_file(drive.file("PM/DIRLIB.SHP"), shape_record(1));
  mkdir(drive.file("PM/DIRLIB.SDR").c_str(), 0755);
  r = run({"dirlib"}, "1\n");
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.out.find("Path/File access error in module ICOPIK"), std::string::npos) << r.out;

  // A 16 MB answer: its first 255 bytes are the name, read in linear time.
  library("ANIMALS", {"ONE"});
  r = run({}, std::string(16 << 20, 'x') + "\nanimals\n1\n");
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_NE(r.out.find("File c:\\PM\\" + std::string(255, 'x') + " Does NOT EXIST"), std::string::npos);

  // Only regular files are record files: the probe finds no other shape
  // file, and no other name or output file is opened.
  mkfifo(drive.file("PM/FIFO.SHP").c_str(), 0644);
  symlink("/dev/zero", drive.file("PM/ZERO.SHP").c_str());
  write_file(drive.file("PM/FIFONAME.SHP"), shape_record(1));
  mkfifo(drive.file("PM/FIFONAME.SDR").c_str(), 0644);
  write_file(drive.file("PM/ZERONAME.SHP"), shape_record(1));
  symlink("/dev/zero", drive.file("PM/ZERONAME.SDR").c_str());
  for (const char* absent : {"fifo", "zero"}) {
    r = run({absent}, "");
    EXPECT_NE(r.out.find(" Does NOT EXIST"), std::string::npos) << absent;
  }
  for (const char* not_a_file : {"fifoname", "zeroname"}) {
    r = run({not_a_file}, "1\n");
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_NE(r.out.find("\nPath/File access error in module ICOPIK\n"), std::string::npos) << not_a_file << r.out;
  }
  unlink(drive.file("icopik.SDR").c_str());
  unlink(drive.file("icopik.SHP").c_str());
  mkfifo(drive.file("icopik.SHP").c_str(), 0644);
  r = run({"animals"}, "1\n");
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.out.find(std::string(ICON_PROMPT) + "\nPath/File access error in module ICOPIK\n"), std::string::npos)
      << r.out;
  EXPECT_EQ(read_file(drive.file("icopik.SDR")).size(), 0u);  // opened, created empty, never written
}

ProcessResult run_as_nobody(const std::string& drive, const std::vector<std::string>& args, const std::string& input) {
  IcopikRun how;
  how.input = input;
  how.as_nobody = true;
  return run_icopik(drive, args, how);
}

TEST_F(Icopik, ReadOnlyAndUnreadableFiles) {
  library("ANIMALS", {"CAT", "DOG"});
  library("SECRET", {"HIDDEN"});
  chmod(drive.path().c_str(), 0777);
  chmod(drive.file("PM/ANIMALS.SDR").c_str(), 0444);
  chmod(drive.file("PM/ANIMALS.SHP").c_str(), 0444);
  chmod(drive.file("PM/SECRET.SHP").c_str(), 0000);
  // A read-only library opens for reading.
  ProcessResult r = run_as_nobody(drive.path(), {"animals"}, "2\n");
  EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
  EXPECT_EQ(read_file(drive.file("icopik.SHP")), shape_record(2));
  // An unreadable shape file counts as absent.
  r = run_as_nobody(drive.path(), {"secret"}, "");
  EXPECT_NE(r.out.find("File c:\\PM\\SECRET Does NOT EXIST"), std::string::npos) << r.out;
  EXPECT_EQ(r.exit_status, 1);
  // A read-only output opens for reading only, and its write is refused.
  run_shell("rm -f '" + drive.file("icopik.SDR") + "' '" + drive.file("icopik.SHP") + "'");
  write_file(drive.file("icopik.SDR"), Bytes(16, 'x'));
  chmod(drive.file("icopik.SDR").c_str(), 0444);
  r = run_as_nobody(drive.path(), {"animals"}, "1\n");
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.out.find("\nPath/File access error in module ICOPIK\n"), std::string::npos) << r.out;
  EXPECT_EQ(read_file(drive.file("icopik.SDR")), Bytes(16, 'x'));
  EXPECT_FALSE(file_exists_at(drive.file("icopik.SHP")));  // created for the copy, removed with it
  // Nor is a new name written beside an old shape that cannot be replaced.
  run_shell("rm -f '" + drive.file("icopik.SDR") + "' '" + drive.file("icopik.SHP") + "'");
  write_file(drive.file("icopik.SHP"), shape_record(9));
  chmod(drive.file("icopik.SHP").c_str(), 0444);
  r = run_as_nobody(drive.path(), {"animals"}, "1\n");
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.out.find("\nPath/File access error in module ICOPIK\n"), std::string::npos) << r.out;
  EXPECT_FALSE(file_exists_at(drive.file("icopik.SDR")));
  EXPECT_EQ(read_file(drive.file("icopik.SHP")), shape_record(9));
}

TEST_F(Icopik, CurrentDirectoryGoneIsDeviceUnavailable) {
  library("ANIMALS", {"ONE"});
  ProcessOptions options;
  options.environment = {"ICOPIK_DRIVE_C=" + drive.path()};
  options.directory = drive.path();
  ProcessResult r = run_process(
      {"/bin/sh", "-c", std::string("mkdir gone && cd gone && rmdir ../gone && exec ") + ICOPIK_PATH}, options);
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.out, std::string(NOTICE) + "\nDevice unavailable in module ICOPIK\n");
}

TEST_F(Icopik, NamesNeverLeaveTheDriveRoot) {
  // A library beside the drive root must not be reachable by climbing.
  TempDir outer;
  const std::string inner = outer.file("drive");
  mkdir(inner.c_str(), 0755);
  mkdir((inner + "/PM").c_str(), 0755);
  write_library(outer.path(), "OUTSIDE", {"SECRET"});
  ProcessResult r = run_icopik(inner, {"..\\..\\OUTSIDE"}, IcopikRun{});
  EXPECT_NE(r.out.find("File c:\\PM\\..\\..\\OUTSIDE Does NOT EXIST"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("SECRET"), std::string::npos);
  EXPECT_EQ(r.exit_status, 1);
}

// Under a umask that makes new files read-only, the outputs are still
// written, read-only as cp would leave them: the creating open is the one
// written through (as the user nobody, for whom permission bits hold).
TEST_F(Icopik, UmaskThatMakesNewFilesReadOnly) {
  library("ANIMALS", {"CAT", "DOG"});
  chmod(drive.path().c_str(), 0777);
  IcopikRun how;
  how.input = "2\n";
  how.as_nobody = true;
  how.umask = 0222;
  ProcessResult r = run_icopik(drive.path(), {"animals"}, how);
  EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
  EXPECT_EQ(read_file(drive.file("icopik.SDR")), name_record("DOG"));
  EXPECT_EQ(read_file(drive.file("icopik.SHP")), shape_record(2));
  struct stat info;
  ASSERT_EQ(stat(drive.file("icopik.SHP").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0444u);
}

// A script that starts icopik on the library LONE (a shape file only, so
// the run creates LONE.SDR), waits until it asks for the icon, runs `then`
// with $pid set, and prints the run's status.
std::string at_the_icon_prompt(const std::string& then) {
  return std::string("mkfifo answers || exit; (exec ") + ICOPIK_PATH +
         " lone <answers >screen) & pid=$!; exec 3>answers; "
         "until grep -q 'ICON NUMBER' screen 2>/dev/null; do sleep 0.01; done; " +
         then + "; wait $pid; echo \"status $?\"";
}

ProcessResult run_script(const std::string& drive, const std::string& script) {
  ProcessOptions options;
  options.environment = {"ICOPIK_DRIVE_C=" + drive};
  options.directory = drive;
  return run_process({"/bin/sh", "-c", script}, options);
}

// A refused run removes only the file it created, and only while the name
// still leads to it, unchanged: a file moved onto the name meanwhile, even
// an empty one, or the created file once someone wrote into it, stays.
TEST_F(Icopik, RefusedRunRemovesOnlyWhatItCreated) {
  for (const MeanwhileCase& c : MEANWHILE_CASES) {
    run_shell("rm -f answers screen PM/LONE.SDR", drive.path());
    write_file(drive.file("PM/LONE.SHP"), shape_record(1));
    ProcessResult r = run_script(drive.path(), at_the_icon_prompt(std::string(c.meanwhile) + "; echo 1 >&3"));
    EXPECT_EQ(r.out, "status 1\n") << c.meanwhile;
    const Bytes screen = read_file(drive.file("screen"));
    EXPECT_NE(std::string(screen.begin(), screen.end()).find("Bad record number"), std::string::npos) << c.meanwhile;
    EXPECT_EQ(file_exists_at(drive.file("PM/LONE.SDR")), c.stays) << c.meanwhile;
    if (c.stays) {
      EXPECT_EQ(read_file(drive.file("PM/LONE.SDR")), Bytes(c.holds, c.holds + strlen(c.holds))) << c.meanwhile;
    }
  }
}

// A signal that ends the run removes what it created and never wrote, as
// the other endings do; Ctrl+C is the break, with its own status.
TEST_F(Icopik, EndingSignalsRemoveTheFilesCreated) {
  const struct {
    const char* signal;
    const char* status;
  } cases[] = {{"TERM", "status 143\n"}, {"HUP", "status 129\n"}, {"INT", "status 130\n"}};
  for (const auto& c : cases) {
    run_shell("rm -f answers screen PM/LONE.SDR", drive.path());
    write_file(drive.file("PM/LONE.SHP"), shape_record(1));
    ProcessResult r = run_script(drive.path(), at_the_icon_prompt(std::string("kill -") + c.signal + " $pid"));
    EXPECT_EQ(r.out, c.status) << c.signal;
    EXPECT_FALSE(file_exists_at(drive.file("PM/LONE.SDR"))) << c.signal;
  }
}

}  // namespace
