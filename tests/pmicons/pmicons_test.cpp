// pmicons as a user runs it: the sample's icons byte for byte the web
// page's "Save as" files, icons chosen by number into a folder, pictures
// judged by Pillow, names made safe, nothing overwritten without /o, and
// the libraries that are none.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>

#include "tests/support/pnm.h"
#include "tests/support/run_process.h"
#include "tests/support/test_files.h"

namespace {

const char SYSTEM_PYTHON[] = "/usr/bin/python3";
const std::string SAMPLE_DIR = std::string(TESTS_DIR) + "/../examples/PM";
const std::string PAGE_FILES = std::string(TESTS_DIR) + "/fixtures/page_icons";
const char* const SAMPLE_NAMES[] = {"DISC", "CHECKER", "DIAMOND", "FRAME", "CROSS", "HATCH"};

ProcessResult run_pmicons(const std::string& directory, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {PMICONS_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  ProcessOptions options;
  options.directory = directory;
  return run_process(argv, options);
}

void copy_sample(const TempDir& dir) {
  write_file(dir.file("SAMPLE.SDR"), read_file(SAMPLE_DIR + "/SAMPLE.SDR"));
  write_file(dir.file("SAMPLE.SHP"), read_file(SAMPLE_DIR + "/SAMPLE.SHP"));
}

// A shape record with the head and random ink.
Bytes drawn_shape(unsigned seed) {
  Bytes record(577);
  for (size_t i = 0; i < record.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    record[i] = static_cast<uint8_t>(seed >> 24);
  }
  record[0] = 0x0B;
  record[1] = 0x34;
  record[2] = 0x58;
  return record;
}

std::vector<std::string> files_in(const std::string& directory) {
  ProcessResult r = run_shell("ls -A", directory);
  std::vector<std::string> names;
  size_t at = 0;
  for (size_t end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1)
    names.push_back(r.out.substr(at, end - at));
  return names;
}

TEST(PmiconsPage, EveryIconByteForByteThePageSaveAs) {
  const struct {
    const char* folder;  // of the page's files
    std::vector<std::string> switches;
    const char* extension;
  } cases[] = {
      {"png", {}, "png"},
      {"gif", {"/fg"}, "gif"},
      {"tif-x300-y150-v", {"/ft", "/x300", "/y150", "/v"}, "tif"},
      {"svg", {"/fs"}, "svg"},
      {"svg-x150-y75-v", {"/fs", "/x150", "/y75", "/v"}, "svg"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    copy_sample(dir);
    std::vector<std::string> args = c.switches;
    args.push_back("SAMPLE.SHP");
    ProcessResult r = run_pmicons(dir.path(), args);
    ASSERT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::string lines;
    for (int k = 1; k <= 6; ++k) {
      const std::string name = "SAMPLE-" + std::to_string(k) + "-" + SAMPLE_NAMES[k - 1] + "." + c.extension;
      lines += name + "\n";
      EXPECT_EQ(read_file(dir.file(name)), read_file(PAGE_FILES + "/" + c.folder + "/" + name))
          << c.folder << " " << name;
    }
    EXPECT_EQ(r.out, lines) << c.folder;
  }
}

// Each picture decoded by Pillow shows the shape, 2 pixels across and 3
// down for each shape pixel; /v swaps black and white.
TEST(PmiconsPictures, PillowSeesTheShapes) {
  TempDir dir;
  Bytes sdr, shp;
  for (unsigned k = 0; k < 3; ++k) {
    sdr = concat({sdr, Bytes{'I', static_cast<uint8_t>('0' + k)}, repeat(0, 14)});
    shp = concat({shp, drawn_shape(k + 7)});
  }
  write_file(dir.file("R.SDR"), sdr);
  write_file(dir.file("R.SHP"), shp);
  for (bool reverse : {false, true}) {
    for (const char* format : {"/fn", "/fp", "/fg"}) {
      std::vector<std::string> args = {format, "/o", "R"};
      if (reverse) args.push_back("/v");
      ProcessResult r = run_pmicons(dir.path(), args);
      ASSERT_EQ(r.exit_status, 0) << r.err;
      size_t at = 0;
      for (unsigned k = 0; k < 3; ++k) {
        const size_t end = r.out.find('\n', at);
        ASSERT_NE(end, std::string::npos) << r.out;
        const std::string file = r.out.substr(at, end - at);
        at = end + 1;
        ProcessResult decode = run_process(
            {SYSTEM_PYTHON, std::string(TESTS_DIR) + "/support/pillow_to_pgm.py", dir.file(file), dir.file("out.pgm")});
        ASSERT_EQ(decode.exit_status, 0) << decode.err;
        const Picture picture = read_pnm(dir.file("out.pgm"));
        ASSERT_EQ(picture.width, 176);
        ASSERT_EQ(picture.height, 156);
        const Bytes& record = drawn_shape(k + 7);
        for (int y = 0; y < 156; ++y)
          for (int x = 0; x < 176; ++x) {
            const int sx = x / 2, sy = y / 3;
            const bool ink =
                ((record[4 + static_cast<size_t>(sy) * 11 + static_cast<size_t>(sx / 8)] >> (7 - sx % 8)) & 1) != 0;
            ASSERT_EQ(picture.at(x, y), ink != reverse) << file << " " << x << "," << y;
          }
      }
    }
  }
}

TEST(PmiconsChoice, NumbersRangesAndAFolder) {
  TempDir dir;
  copy_sample(dir);
  run_shell("mkdir out 12", dir.path());
  const struct {
    std::vector<std::string> args;
    const char* out;
    const char* folder;
  } cases[] = {
      {{"/fg", "SAMPLE", "2", "4-5", "out"},
       "out/SAMPLE-2-CHECKER.gif\nout/SAMPLE-4-FRAME.gif\nout/SAMPLE-5-CROSS.gif\n",
       "out"},
      {{"/fp", "SAMPLE.sdr", "3-1", "./12/"},
       "./12/SAMPLE-3-DIAMOND.pcx\n./12/SAMPLE-2-CHECKER.pcx\n./12/SAMPLE-1-DISC.pcx\n",
       "12"},
  };
  for (const auto& c : cases) {
    ProcessResult r = run_pmicons(dir.path(), c.args);
    ASSERT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(files_in(dir.file(c.folder)).size(), 3u);
  }
  EXPECT_EQ(files_in(dir.path()).size(), 4u);  // the library and the two folders only
}

// The numbers are a set: each icon once, in the order first given, and
// nothing written before every name is known to be free.
TEST(PmiconsChoice, EachIconOnce) {
  const struct {
    std::vector<std::string> args;
    const char* out;
  } cases[] = {
      {{"SAMPLE", "1", "1", "out"}, "out/SAMPLE-1-DISC.png\n"},
      {{"SAMPLE", "1-3", "2", "out"}, "out/SAMPLE-1-DISC.png\nout/SAMPLE-2-CHECKER.png\nout/SAMPLE-3-DIAMOND.png\n"},
      {{"SAMPLE", "3-2", "1-3", "2", "out"},
       "out/SAMPLE-3-DIAMOND.png\nout/SAMPLE-2-CHECKER.png\nout/SAMPLE-1-DISC.png\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    copy_sample(dir);
    run_shell("mkdir out", dir.path());
    ProcessResult r = run_pmicons(dir.path(), c.args);
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, c.out);
  }
}

// A number is named as it was typed, however large.
TEST(PmiconsChoice, HugeNumbersAsTyped) {
  TempDir dir;
  copy_sample(dir);
  const struct {
    const char* arg;
    const char* err;
  } cases[] = {
      {"99999999999999999999", "pmicons: no icon 99999999999999999999: the library holds icons 1 to 6\n"},
      {"2-4294967296", "pmicons: no icon 4294967296: the library holds icons 1 to 6\n"},
      {"00007", "pmicons: no icon 00007: the library holds icons 1 to 6\n"},
      {"123456789012345678901234567890",
       "pmicons: no icon 123456789012345678901234...: the library holds icons 1 to 6\n"},
  };
  for (const auto& c : cases) {
    ProcessResult r = run_pmicons(dir.path(), {"SAMPLE", c.arg});
    EXPECT_EQ(r.exit_status, 1) << c.arg;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
}

// A name file of 10 million records beside a shape file of one: the one
// icon is written at once, in flat memory, and the names past the last
// shape are counted in one line. Both files are sparse.
TEST(PmiconsChoice, MillionsOfNamesAndOneShape) {
  TempDir dir;
  write_file(dir.file("HUGE.SHP"), drawn_shape(5));
  write_file(dir.file("HUGE.SDR"), {});
  ASSERT_EQ(truncate(dir.file("HUGE.SDR").c_str(), 16L * 10000000), 0);
  ProcessOptions options;
  options.directory = dir.path();
  options.timeout_seconds = 10;  // it reads two records, not ten million
  ProcessResult r = run_process({"/usr/bin/time", "-v", PMICONS_PATH, "HUGE"}, options);
  ASSERT_FALSE(r.timed_out);
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.out, "HUGE-1.png\n");  // a name of zero bytes: the number alone
  EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1),
            "pmicons: 9999999 names of HUGE.SDR left out: HUGE.SHP holds 1 shape\n");
  const size_t at = r.err.find("Maximum resident set size (kbytes): ");
  ASSERT_NE(at, std::string::npos) << r.err;
  EXPECT_LT(std::stol(r.err.substr(at + 36)), PEAK_MEMORY_KB);
}

// Thousands of icons without a drawing are noted on one short line.
TEST(PmiconsChoice, ANoteOfAFewHundredBytesAtMost) {
  TempDir dir;
  write_file(dir.file("MANY.SHP"), drawn_shape(2));
  ASSERT_EQ(truncate(dir.file("MANY.SHP").c_str(), 577L * 20000), 0);
  write_file(dir.file("MANY.SDR"), {});
  ASSERT_EQ(truncate(dir.file("MANY.SDR").c_str(), 16L * 20000), 0);
  ProcessResult r = run_pmicons(dir.path(), {"MANY"});
  ASSERT_EQ(r.exit_status, 0) << r.err.substr(0, 500);
  EXPECT_EQ(r.out, "MANY-1.png\n");
  EXPECT_LT(r.err.size(), 300u) << r.err.substr(0, 500);
  EXPECT_EQ(r.err.rfind("pmicons: left out, no drawing: 2, 3, 4, ", 0), 0u) << r.err.substr(0, 500);
  EXPECT_NE(r.err.find(" more\n"), std::string::npos) << r.err.substr(0, 500);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
}

TEST(PmiconsChoice, IconsWithoutADrawingLeftOutOrRefused) {
  TempDir dir;
  // Icon 1 drawn, icon 2 a record of another kind, icon 3 beyond the shape file.
  write_file(dir.file("odd.SDR"), concat({Bytes{'G', 'O', 'O', 'D'}, repeat(0, 12), Bytes{1, 'B', 'A', 'D', 0x1B},
                                          repeat(0, 11), Bytes{'G', 'O', 'N', 'E'}, repeat(0, 12)}));
  write_file(dir.file("odd.SHP"), concat({drawn_shape(1), repeat(0x41, 577)}));
  ProcessResult all = run_pmicons(dir.path(), {"odd"});
  EXPECT_EQ(all.exit_status, 0);
  EXPECT_EQ(all.out, "odd-1-GOOD.png\n");
  EXPECT_EQ(all.err,
            "pmicons: 1 name of odd.SDR left out: odd.SHP holds 2 shapes\n"
            "pmicons: left out, no drawing: 2-_BAD_\n");
  ProcessResult one = run_pmicons(dir.path(), {"odd", "2"});
  EXPECT_EQ(one.exit_status, 1);
  EXPECT_EQ(one.err, "pmicons: icon 2-_BAD_ has no drawing\n");
  ProcessResult past = run_pmicons(dir.path(), {"odd", "3"});
  EXPECT_EQ(past.exit_status, 1);
  EXPECT_EQ(past.err, "pmicons: no icon 3: the library holds icons 1 to 2\n");
}

TEST(PmiconsFiles, NothingOverwrittenWithoutO) {
  TempDir dir;
  copy_sample(dir);
  write_file(dir.file("SAMPLE-4-FRAME.png"), Bytes{'o', 'l', 'd'});
  ProcessResult refused = run_pmicons(dir.path(), {"SAMPLE"});
  EXPECT_EQ(refused.exit_status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "pmicons: SAMPLE-4-FRAME.png is there already: /o replaces it\n");
  EXPECT_EQ(read_file(dir.file("SAMPLE-4-FRAME.png")), (Bytes{'o', 'l', 'd'}));
  EXPECT_FALSE(file_exists_at(dir.file("SAMPLE-1-DISC.png")));  // nothing written at all
  // Nor with /o, when a name is a folder's.
  run_shell("mkdir SAMPLE-5-CROSS.png", dir.path());
  refused = run_pmicons(dir.path(), {"/o", "SAMPLE"});
  EXPECT_EQ(refused.exit_status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "pmicons: can't create SAMPLE-5-CROSS.png: Is a directory\n");
  EXPECT_EQ(read_file(dir.file("SAMPLE-4-FRAME.png")), (Bytes{'o', 'l', 'd'}));
  EXPECT_FALSE(file_exists_at(dir.file("SAMPLE-1-DISC.png")));
  ProcessResult replaced = run_pmicons(dir.path(), {"-o", "SAMPLE", "4"});
  EXPECT_EQ(replaced.exit_status, 0) << replaced.err;
  EXPECT_EQ(read_file(dir.file("SAMPLE-4-FRAME.png")), read_file(PAGE_FILES + "/png/SAMPLE-4-FRAME.png"));
}

TEST(PmiconsFiles, NamesMadeSafe) {
  TempDir dir;
  write_file(dir.file("x.SDR"), concat({Bytes{' ', '.', '.', '/', 'e', 't', 'c', 0x82, ' '}, repeat(0xFF, 7)}));
  write_file(dir.file("x.SHP"), drawn_shape(3));
  ProcessResult r = run_pmicons(dir.path(), {"x"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.out, "x-1-.._etc_.png\n");
  EXPECT_TRUE(file_exists_at(dir.file("x-1-.._etc_.png")));
}

TEST(PmiconsRefused, LibrariesThatAreNone) {
  const Bytes sdr = read_file(SAMPLE_DIR + "/SAMPLE.SDR"), shp = read_file(SAMPLE_DIR + "/SAMPLE.SHP");
  const struct {
    const char* what;
    Bytes names;  // empty with no_names: no file
    Bytes shapes;
    bool no_names, no_shapes, names_a_folder;
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {"junk shapes",
       sdr,
       repeat(0x5A, 2000),
       false,
       false,
       false,
       {"L"},
       "pmicons: L.SHP holds no PrintMaster icon shape: not an icon library\n"},
      {"empty names",
       {},
       shp,
       false,
       false,
       false,
       {"L.SHP"},
       "pmicons: L.SDR holds no icon name: the library is empty\n"},
      {"empty shapes",
       sdr,
       {},
       false,
       false,
       false,
       {"L"},
       "pmicons: L.SHP holds no PrintMaster icon shape: not an icon library\n"},
      {"names missing",
       {},
       shp,
       true,
       false,
       false,
       {"L.SHP"},
       "pmicons: L.SDR is missing: a library is NAME.SDR and NAME.SHP side by side\n"},
      {"shapes missing",
       sdr,
       {},
       false,
       true,
       false,
       {"L.SDR"},
       "pmicons: L.SHP is missing: a library is NAME.SDR and NAME.SHP side by side\n"},
      {"names a folder", {}, shp, true, false, true, {"L"}, "pmicons: can't read L.SDR: Is a directory\n"},
      {"no such icon",
       sdr,
       shp,
       false,
       false,
       false,
       {"L", "7"},
       "pmicons: no icon 7: the library holds icons 1 to 6\n"},
      {"icon 0", sdr, shp, false, false, false, {"L", "0-2"}, "pmicons: no icon 0: the library holds icons 1 to 6\n"},
      {"folder missing", sdr, shp, false, false, false, {"L", "nowhere"}, "pmicons: nowhere is not a folder\n"},
      {"two folders", sdr, shp, false, false, false, {"L", "a", "b"}, "pmicons: two folders given: a and b\n"},
      {"unknown switch", sdr, shp, false, false, false, {"/q", "L"}, "Error #100: Unknown switch: /q\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    if (c.names_a_folder) run_shell("mkdir L.SDR", dir.path());
    if (!c.no_names) write_file(dir.file("L.SDR"), c.names);
    if (!c.no_shapes) write_file(dir.file("L.SHP"), c.shapes);
    const size_t before = files_in(dir.path()).size();
    ProcessResult r = run_pmicons(dir.path(), c.args);
    EXPECT_EQ(r.exit_status, 1) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
    EXPECT_EQ(files_in(dir.path()).size(), before) << c.what;
  }
}

// An argument that starts with "/" is a name when it holds a second "/",
// or names something that exists and is none of pmicons' switches; "--"
// makes every later argument a name. (/tmp stands for a name at the root
// that exists.)
TEST(PmiconsArguments, SlashArgumentsAsLinuxWritesThem) {
  TempDir dir;
  copy_sample(dir);
  run_shell("mkdir out", dir.path());
  const std::string missing = "/LOGO-" + std::to_string(getpid()) + ".ART";
  const std::string library_missing = ".SDR is missing: a library is NAME.SDR and NAME.SHP side by side\n";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {{"/fg", dir.file("SAMPLE"), "1", dir.file("out")}, 0, dir.file("out/SAMPLE-1-DISC.gif") + "\n", ""},
      {{"/home/me/x/LOGO"}, 1, "", "pmicons: /home/me/x/LOGO" + library_missing},
      {{"/tmp"}, 1, "", "pmicons: /tmp" + library_missing},
      {{missing, "SAMPLE"}, 1, "", "Error #100: Unknown switch: " + missing + "\n"},
      {{"/x300", "/v", "/o", "SAMPLE", "2"}, 0, "SAMPLE-2-CHECKER.png\n", ""},
      {{"/fg", "SAMPLE", "3"}, 0, "SAMPLE-3-DIAMOND.gif\n", ""},
      {{"--", "/v"}, 1, "", "pmicons: /v" + library_missing},
      {{"/o", "", "SAMPLE", "1"}, 0, "SAMPLE-1-DISC.png\n", ""},  // an empty argument is no switch
  };
  for (const auto& c : cases) {
    ProcessResult r = run_pmicons(dir.path(), c.args);
    EXPECT_EQ(r.exit_status, c.status) << c.args[0] << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[0];
    EXPECT_EQ(r.err, c.err) << c.args[0];
  }
}

// /f with a letter pmicons does not know, or none, leaves the format as it
// was, as pubcvt takes it.
TEST(PmiconsArguments, UnknownFormatLetterLeavesTheFormat) {
  TempDir dir;
  copy_sample(dir);
  const struct {
    std::vector<std::string> args;
    const char* out;
  } cases[] = {
      {{"/fz", "SAMPLE", "1"}, "SAMPLE-1-DISC.png\n"},
      {{"/f", "SAMPLE", "2"}, "SAMPLE-2-CHECKER.png\n"},
      {{"/fg", "/fz", "SAMPLE", "3"}, "SAMPLE-3-DIAMOND.gif\n"},
      {{"/fp", "/F", "SAMPLE", "4"}, "SAMPLE-4-FRAME.pcx\n"},
  };
  for (const auto& c : cases) {
    ProcessResult r = run_pmicons(dir.path(), c.args);
    EXPECT_EQ(r.exit_status, 0) << c.args[0] << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[0];
  }
}

TEST(PmiconsUsage, WithoutArgumentsTheUsage) {
  TempDir dir;
  ProcessResult r = run_pmicons(dir.path(), {});
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.out.rfind("Usage: pmicons [option ...] LIBRARY [NUMBER ...] [FOLDER]\n", 0), 0u) << r.out;
}

}  // namespace
