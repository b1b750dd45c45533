// The Windows programs (build-win/, cross-built with mingw-w64) under wine,
// side by side with the Linux build: the same files byte for byte, the same
// messages (CR dropped from the Windows lines) and exit statuses. One wine
// prefix for the whole run, its server kept alive between the programs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <regex>

#include "tests/support/icon_library.h"
#include "tests/support/pty_session.h"
#include "tests/support/run_process.h"
#include "tests/support/test_files.h"

namespace {

const std::string WINDOWS_PUBCVT = WINDOWS_BUILD "/pubcvt.exe";
const std::string WINDOWS_ICOPIK = WINDOWS_BUILD "/icopik.exe";
const std::string WINDOWS_PMICONS = WINDOWS_BUILD "/pmicons.exe";
const std::string WINDOWS_THUMBNAILER = WINDOWS_BUILD "/pubcvt-thumbnailer.exe";

class WineHost : public ::testing::Environment {
 public:
  static TempDir* prefix;
  void SetUp() override {
    prefix = new TempDir();
    // Making the prefix takes some seconds once; every run after is quick.
    // The server and wine's helpers outlive the command, so it runs through
    // system() with no descriptor of a run_process pipe for them to hold.
    wine_command("wineserver -p && wine cmd /c exit");
  }
  void TearDown() override {
    wine_command("wineserver -k");
    delete prefix;
  }
  static void wine_command(const std::string& command) {
    const std::string line = "WINEPREFIX='" + prefix->path() + "' WINEDEBUG=-all DISPLAY= sh -c '" + command +
                             "' </dev/null >/dev/null 2>&1";
    if (std::system(line.c_str()) != 0) ADD_FAILURE() << line;
  }
  static ProcessOptions wine_options(const std::string& directory) {
    ProcessOptions options;
    options.directory = directory;
    options.environment = {"WINEPREFIX=" + prefix->path(), "WINEDEBUG=-all", "DISPLAY=", "WAYLAND_DISPLAY="};
    options.timeout_seconds = 60;
    return options;
  }
};
TempDir* WineHost::prefix = nullptr;

std::string without_cr(const std::string& text) { return std::regex_replace(text, std::regex("\r"), ""); }

// Each host shows a name with its own separator: "sub\PIC.wpg" there is "sub/PIC.wpg" here.
std::string with_slashes(std::string text) {
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

// A run of each build in a folder of its own holding the same files.
struct PairRun {
  ProcessResult linux_run, windows_run;
};

class WindowsBuild : public ::testing::Test {
 protected:
  TempDir linux_dir, windows_dir;

  void SetUp() override {
    if (!file_exists_at(WINDOWS_PUBCVT) || !file_exists_at(WINDOWS_ICOPIK))
      GTEST_SKIP() << "the Windows programs are not built (make windows)";
  }
  void put(const std::string& name, const Bytes& bytes) {
    write_file(linux_dir.file(name), bytes);
    write_file(windows_dir.file(name), bytes);
  }
  void make_folder(const std::string& name) {
    mkdir(linux_dir.file(name).c_str(), 0755);
    mkdir(windows_dir.file(name).c_str(), 0755);
  }
  PairRun run_both(const std::string& linux_program, const std::string& windows_program,
                   const std::vector<std::string>& args, const std::string& input = "",
                   const std::vector<std::string>& environment = {}) {
    PairRun pair;
    std::vector<std::string> argv = {linux_program};
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessOptions options;
    options.directory = linux_dir.path();
    options.input = input;
    options.environment = environment;
    pair.linux_run = run_process(argv, options);
    argv = {"wine", windows_program};
    argv.insert(argv.end(), args.begin(), args.end());
    options = WineHost::wine_options(windows_dir.path());
    options.input = input;
    options.environment.insert(options.environment.end(), environment.begin(), environment.end());
    pair.windows_run = run_process(argv, options);
    // On a loaded machine wine now and then ends a program with its status
    // but none of its output reaching the pipes: such a run is run again
    // once, and said so, before the two are compared.
    if (pair.windows_run.out.empty() && pair.windows_run.err.empty() &&
        !(pair.linux_run.out.empty() && pair.linux_run.err.empty())) {
      std::fprintf(stderr, "wine gave no output for %s: run again\n", windows_program.c_str());
      pair.windows_run = run_process(argv, options);
    }
    return pair;
  }
  // Both runs ended alike, said the same and left the same file.
  void expect_alike(const PairRun& pair, const std::string& output, const std::string& label) {
    EXPECT_EQ(pair.windows_run.exit_status, pair.linux_run.exit_status) << label << pair.windows_run.err;
    EXPECT_EQ(with_slashes(without_cr(pair.windows_run.out)), pair.linux_run.out) << label;
    EXPECT_EQ(with_slashes(without_cr(pair.windows_run.err)), pair.linux_run.err) << label;
    if (output.empty()) return;
    EXPECT_EQ(file_exists_at(windows_dir.file(output)), file_exists_at(linux_dir.file(output))) << label;
    if (file_exists_at(linux_dir.file(output))) {
      EXPECT_EQ(read_file(windows_dir.file(output)), read_file(linux_dir.file(output))) << label;
    }
  }
};

// Pictures made of the bytes text mode would change (LF, CR, Ctrl+Z), a
// wide one that GEM IMG splits, a truncated one and clip art.
TEST_F(WindowsBuild, EveryFormatGivesTheLinuxBytes) {
  Picture text_bytes;
  text_bytes.width = 61;
  text_bytes.height = 13;
  const uint8_t pattern[] = {0x0A, 0x1A, 0x0D, 0x0A, 0x0A, 0x1A, 0xFF, 0x00};
  Bytes art = art_file(61, 13, {});
  for (int y = 0; y < 13; ++y)
    for (int i = 0; i < 8; ++i) art.push_back(pattern[(y + i) % 8]);
  put("TEXTY.art", art);
  put("WIDE.art", make_art(random_picture(2101, 9, 4)));
  put("CLIP.art", make_art(shapes_picture(203, 150)));
  const Bytes whole = make_art(random_picture(40, 12, 2));
  put("CUT.art", Bytes(whole.begin(), whole.begin() + 40));
  for (const char* picture : {"TEXTY", "WIDE", "CLIP", "CUT"})
    for (const char* format : {"/fw", "/ft", "/fb", "/fr", "/fi", "/fg", "/fp", "/fn"})
      for (bool reverse : {false, true}) {
        std::vector<std::string> args = {picture, std::string("OUT") + format, format};
        if (reverse) args.push_back("/v");
        if (reverse) args.push_back("/x300");
        const std::string extension = format[2] == 'w'   ? "wpg"
                                      : format[2] == 't' ? "tif"
                                      : format[2] == 'b' ? "bit"
                                      : format[2] == 'r' ? "rle"
                                      : format[2] == 'i' ? "img"
                                      : format[2] == 'g' ? "gif"
                                      : format[2] == 'p' ? "pcx"
                                                         : "png";
        const PairRun pair = run_both(PUBCVT_PATH, WINDOWS_PUBCVT, args);
        expect_alike(pair, std::string("OUT") + format + "." + extension,
                     std::string(picture) + " " + format + (reverse ? " /v" : ""));
      }
}

// Names: blanks, folders written with "\" (a folder on both hosts), letters
// beyond ASCII; every numbered error with its message; the input refused as
// output, untouched.
TEST_F(WindowsBuild, NamesAndErrorsAsOnLinux) {
  const Bytes picture = make_art(shapes_picture(50, 20));
  put("my pic.art", picture);
  put("日本.art", picture);
  put("PIC.art", picture);
  make_folder("sub");
  make_folder("FOLDER.wpg");
  put("SHORT.art", hex("00 00 0A 00 00"));
  put("NOTART.art", hex("00 01 0A 00 00 00 01 00 FF FF"));
  put("ZERO.art", hex("00 00 00 00 00 00 05 00"));
  put("FLAT.art", hex("00 00 05 00 00 00 00 00"));
  const struct {
    std::vector<std::string> args;
    std::string output;
  } cases[] = {
      {{"my pic", "my out.tif"}, "my out.tif"},
      {{"日本", "/fg"}, "日本.gif"},
      {{"PIC", "sub\\"}, "sub/PIC.wpg"},
      {{"PIC", "sub\\OUT", "/fp"}, "sub/OUT.pcx"},
      {{"/fn", "--", "PIC", "sub/"}, "sub/PIC.png"},
      {{"MISSING"}, "MISSING.wpg"},
      {{"PIC", "/q"}, "PIC.wpg"},
      {{"SHORT", "/ft"}, "SHORT.tif"},
      {{"NOTART"}, "NOTART.wpg"},
      {{"ZERO"}, "ZERO.wpg"},
      {{"FLAT"}, "FLAT.wpg"},
      {{"PIC", "FOLDER.wpg"}, ""},  // a folder as output: 21 on both
      {{"PIC", "PIC.art"}, "PIC.art"},
      {{"PIC", "pic.ART"}, "-"},  // the input under another spelling: refused on Windows, a new file here
      {{"PIC", "OTHER.art", "/ft"}, "OTHER.art"},
  };
  for (const auto& c : cases) {
    std::string label;
    for (const std::string& a : c.args) label += a + " ";
    const PairRun pair = run_both(PUBCVT_PATH, WINDOWS_PUBCVT, c.args);
    if (c.output == "-") {
      EXPECT_EQ(pair.windows_run.exit_status, 1) << label;
      EXPECT_EQ(without_cr(pair.windows_run.err), "Error #103: Can't write over the input file: pic.ART\n");
      continue;
    }
    expect_alike(pair, c.output, label);
  }
  EXPECT_EQ(read_file(windows_dir.file("PIC.art")), picture);
}

// What only Windows has: a drive letter, and the NUL device as output.
TEST_F(WindowsBuild, DriveLettersAndNul) {
  put("PIC.art", make_art(shapes_picture(50, 20)));
  const PairRun pair = run_both(PUBCVT_PATH, WINDOWS_PUBCVT, {"PIC", "OUT.gif"});
  ASSERT_EQ(pair.windows_run.exit_status, 0);
  // wine's Z: is the Unix root.
  std::string z_name = "Z:" + windows_dir.file("PIC");
  for (char& c : z_name)
    if (c == '/') c = '\\';
  ProcessOptions options = WineHost::wine_options(windows_dir.path());
  ProcessResult r = run_process({"wine", WINDOWS_PUBCVT, z_name, "Z.gif"}, options);
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(read_file(windows_dir.file("Z.gif")), read_file(linux_dir.file("OUT.gif")));
  r = run_process({"wine", WINDOWS_PUBCVT, "PIC", "NUL"}, options);
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_FALSE(file_exists_at(windows_dir.file("NUL.wpg")));
}

// A standard output that is a closed pipe: the file complete, then the
// failure with its code, 32 on both hosts (msvcrt gives a closed pipe no
// errno of its own).
TEST_F(WindowsBuild, ClosedStandardOutputAsOnLinux) {
  put("PIC.art", make_art(shapes_picture(50, 20)));
  ProcessOptions options;
  options.directory = linux_dir.path();
  options.output_pipe_closed = true;
  const ProcessResult linux_run = run_process({PUBCVT_PATH, "PIC", "OUT.tif"}, options);
  options = WineHost::wine_options(windows_dir.path());
  options.output_pipe_closed = true;
  const ProcessResult windows_run = run_process({"wine", WINDOWS_PUBCVT, "PIC", "OUT.tif"}, options);
  EXPECT_EQ(linux_run.err, "Error #32: Can't write to: standard output\n");
  EXPECT_EQ(without_cr(windows_run.err), linux_run.err);
  EXPECT_EQ(windows_run.exit_status, 1);
  EXPECT_EQ(read_file(windows_dir.file("OUT.tif")), read_file(linux_dir.file("OUT.tif")));
}

// icopik's dialogue through a pipe: the screens (CR dropped, the free
// space left out), exit statuses and record files of both builds.
TEST_F(WindowsBuild, IcopikDialogueAsOnLinux) {
  make_folder("PM");
  write_library(linux_dir.file("PM"), "ANIMALS", {"CAT", "DOG", "BIRD"});
  write_library(windows_dir.file("PM"), "ANIMALS", {"CAT", "DOG", "BIRD"});
  put("PM/icopik.SDR", Bytes());
  put("PM/icopik.SHP", Bytes());
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string directory;
  } cases[] = {
      {{"animals"}, "2\r\n", ""},      {{}, "animals\r\n3\r\n", ""}, {{"animals"}, "3\x1a\r\n", ""},
      {{"animals"}, "x\r\n1\r\n", ""}, {{"animals"}, "7\n", ""},     {{"animals"}, "", ""},
      {{"zoo"}, "animals\n1\n", ""},   {{"icopik"}, "1\n", "PM"},
  };
  const std::regex free_space("\n [0-9]+ Bytes free\n");
  for (const auto& c : cases) {
    std::string label;
    for (const std::string& a : c.args) label += a + " ";
    label += "< " + c.input;
    for (TempDir* dir : {&linux_dir, &windows_dir}) run_shell("rm -f icopik.SDR icopik.SHP", dir->path());
    PairRun pair;
    std::vector<std::string> argv = {ICOPIK_PATH};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    ProcessOptions options;
    options.directory = linux_dir.file(c.directory);
    options.input = c.input;
    options.environment = {"ICOPIK_DRIVE_C=" + linux_dir.path()};
    pair.linux_run = run_process(argv, options);
    argv = {"wine", WINDOWS_ICOPIK};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    options = WineHost::wine_options(windows_dir.file(c.directory));
    options.input = c.input;
    options.environment.push_back("ICOPIK_DRIVE_C=" + windows_dir.path());
    pair.windows_run = run_process(argv, options);
    EXPECT_EQ(pair.windows_run.exit_status, pair.linux_run.exit_status) << label;
    EXPECT_EQ(std::regex_replace(without_cr(pair.windows_run.out), free_space, "\nN Bytes free\n"),
              std::regex_replace(pair.linux_run.out, free_space, "\nN Bytes free\n"))
        << label;
    for (const char* file : {"icopik.SDR", "icopik.SHP"}) {
      EXPECT_EQ(file_exists_at(windows_dir.file(file)), file_exists_at(linux_dir.file(file))) << label << file;
      if (file_exists_at(linux_dir.file(file))) {
        EXPECT_EQ(read_file(windows_dir.file(file)), read_file(linux_dir.file(file))) << label << file;
      }
    }
  }
}

// Ctrl+C at the icon prompt while the answers come from a pipe that stays
// open: the break ends the run at once with "*Break*" and status 130, as
// on Linux, not with the next line.
TEST_F(WindowsBuild, IcopikBreakWhileAPipeStaysOpen) {
  make_folder("PM");
  write_library(windows_dir.file("PM"), "ANIMALS", {"CAT", "DOG"});
  ProcessOptions options = WineHost::wine_options(windows_dir.path());
  options.environment.push_back("ICOPIK_DRIVE_C=" + windows_dir.path());
  const ProcessResult r = run_process({"/bin/sh", "-c",
                                       "mkfifo answers || exit; (exec wine '" + WINDOWS_ICOPIK +
                                           "' animals <answers >screen) & pid=$!; exec 3>answers; "
                                           "until grep -q 'ICON NUMBER' screen 2>/dev/null; do sleep 0.05; done; "
                                           "kill -INT $pid; wait $pid; echo \"status $?\""},
                                      options);
  EXPECT_EQ(r.out, "status 130\n") << r.err;
  const Bytes screen = read_file(windows_dir.file("screen"));
  EXPECT_NE(std::string(screen.begin(), screen.end()).find("WHICH ICON NUMBER? *Break*"), std::string::npos);
}

// A refused run removes only the file it created, and only while the name
// still leads to it as the run left it: a file moved onto the name, even
// an empty one, or the created file once another program wrote into it,
// stays. The volume and file index tell the files apart here.
TEST_F(WindowsBuild, IcopikRefusedRunRemovesOnlyWhatItCreated) {
  make_folder("PM");
  ProcessOptions options = WineHost::wine_options(windows_dir.path());
  options.environment.push_back("ICOPIK_DRIVE_C=" + windows_dir.path());
  for (const MeanwhileCase& c : MEANWHILE_CASES) {
    run_shell("rm -f answers screen PM/LONE.SDR", windows_dir.path());
    write_file(windows_dir.file("PM/LONE.SHP"), shape_record(1));
    const ProcessResult r = run_process({"/bin/sh", "-c",
                                         "mkfifo answers || exit; (exec wine '" + WINDOWS_ICOPIK +
                                             "' lone <answers >screen) & pid=$!; exec 3>answers; "
                                             "until grep -q 'ICON NUMBER' screen 2>/dev/null; do sleep 0.05; done; " +
                                             c.meanwhile + "; echo 0 >&3; wait $pid; echo \"status $?\""},
                                        options);
    EXPECT_EQ(r.out, "status 1\n") << c.meanwhile << r.err;
    EXPECT_EQ(file_exists_at(windows_dir.file("PM/LONE.SDR")), c.stays) << c.meanwhile;
    if (c.stays) {
      EXPECT_EQ(read_file(windows_dir.file("PM/LONE.SDR")), Bytes(c.holds, c.holds + strlen(c.holds))) << c.meanwhile;
    }
  }
}

// pmicons /o and the thumbnailer replace a file that is there only with a
// whole new one, written beside it: a bad input leaves it as it was, a good
// run leaves the Linux bytes, NUL takes a picture, and no temporary file
// is left in the folder.
TEST_F(WindowsBuild, PicturesReplaceAFileOnlyWhole) {
  if (!file_exists_at(WINDOWS_PMICONS) || !file_exists_at(WINDOWS_THUMBNAILER))
    GTEST_SKIP() << "the Windows picture programs are not built (make windows)";
  const std::string sample = std::string(TESTS_DIR) + "/../examples";
  put("PIC.art", read_file(sample + "/sample.art"));
  put("junk.art", Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9});
  put("SAMPLE.SDR", read_file(sample + "/PM/SAMPLE.SDR"));
  put("SAMPLE.SHP", read_file(sample + "/PM/SAMPLE.SHP"));
  put("JUNK.SDR", Bytes(16, 'J'));
  put("JUNK.SHP", Bytes(600, 'J'));
  const Bytes old = {'O', 'L', 'D'};
  const struct {
    const char* linux_program;
    std::string windows_program;
    std::vector<std::string> args;
    const char* output;
    bool good;
  } cases[] = {
      {THUMBNAILER_PATH, WINDOWS_THUMBNAILER, {"-s", "64", "junk.art", "T.png"}, "T.png", false},
      {THUMBNAILER_PATH, WINDOWS_THUMBNAILER, {"-s", "64", "PIC.art", "T.png"}, "T.png", true},
      {THUMBNAILER_PATH, WINDOWS_THUMBNAILER, {"-s", "64", "PIC.art", "NUL"}, "", true},
      {PMICONS_PATH, WINDOWS_PMICONS, {"/o", "JUNK", "1"}, "JUNK-1-JJJJJJJJJJJJJJJJ.png", false},
      {PMICONS_PATH, WINDOWS_PMICONS, {"/o", "SAMPLE", "1"}, "SAMPLE-1-DISC.png", true},
  };
  for (const auto& c : cases) {
    const std::string label = c.windows_program + " " + c.args.back() + (c.good ? " good" : " bad");
    if (*c.output != '\0') put(c.output, old);
    const std::string before = run_shell("ls -A", windows_dir.path()).out;
    const PairRun pair = run_both(c.linux_program, c.windows_program, c.args);
    EXPECT_EQ(pair.windows_run.exit_status, c.good ? 0 : 1) << label << pair.windows_run.err;
    EXPECT_EQ(pair.linux_run.exit_status, c.good ? 0 : 1) << label << pair.linux_run.err;
    EXPECT_EQ(run_shell("ls -A", windows_dir.path()).out, before) << label;
    if (*c.output == '\0') continue;
    EXPECT_EQ(read_file(windows_dir.file(c.output)), c.good ? read_file(linux_dir.file(c.output)) : old) << label;
  }
}

// A drive C: folder whose name lies outside the ANSI code page is found:
// ICOPIK_DRIVE_C is read as Unicode.
TEST_F(WindowsBuild, IcopikDriveNamedOutsideTheCodePage) {
  const std::string drive = "\xce\xa9\xe6\x97\xa5\xe6\x9c\xac";  // Ω日本
  make_folder(drive);
  make_folder(drive + "/PM");
  write_library(linux_dir.file(drive + "/PM"), "ANIMALS", {"CAT", "DOG"});
  write_library(windows_dir.file(drive + "/PM"), "ANIMALS", {"CAT", "DOG"});
  ProcessOptions options;
  options.directory = linux_dir.path();
  options.input = "2\n";
  options.environment = {"LC_ALL=C.UTF-8", "ICOPIK_DRIVE_C=" + linux_dir.file(drive)};
  const ProcessResult linux_run = run_process({ICOPIK_PATH, "animals"}, options);
  options = WineHost::wine_options(windows_dir.path());
  options.input = "2\n";
  options.environment.insert(options.environment.end(),
                             {"LC_ALL=C.UTF-8", "ICOPIK_DRIVE_C=" + windows_dir.file(drive)});
  const ProcessResult windows_run = run_process({"wine", WINDOWS_ICOPIK, "animals"}, options);
  EXPECT_EQ(linux_run.exit_status, 0) << linux_run.out;
  EXPECT_EQ(windows_run.exit_status, 0) << windows_run.out;
  EXPECT_EQ(without_cr(windows_run.out), linux_run.out);
  EXPECT_EQ(read_file(windows_dir.file("icopik.SHP")), read_file(linux_dir.file("icopik.SHP")));
}

// The console layer on wine's console (a pseudo-terminal gives wine one):
// its checks program reports each failed check.
TEST_F(WindowsBuild, ConsoleLayerOnAConsole) {
  const std::string checks = WINDOWS_BUILD "/tests/host/console_windows_checks.exe";
  ASSERT_TRUE(file_exists_at(checks)) << "make windows builds " << checks;
  const ProcessOptions options = WineHost::wine_options(windows_dir.path());
  PtySession session({"/usr/bin/wine", checks, "failed.txt"}, windows_dir.path(), options.environment);
  EXPECT_EQ(session.wait_exit(60000), 0) << session.output();
  const Bytes failed = read_file(windows_dir.file("failed.txt"));
  EXPECT_EQ(std::string(failed.begin(), failed.end()), "");
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new WineHost);
  return RUN_ALL_TESTS();
}
