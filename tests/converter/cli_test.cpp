// The converter as a user runs it: names, summary lines, errors, statuses.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <string>

#include "tests/support/pubcvt_runner.h"
#include "tests/support/test_files.h"
#include "tests/support/worked_examples.h"

namespace {

// Python's blocked_writing(p, fd): waits until the process p is blocked in a
// write (to descriptor fd, when given), as /proc/PID/syscall shows it (the
// call's number, then its first argument); False if p ends first or after
// a minute.
std::string python_blocked_writing() {
  return "def blocked_writing(p, fd=None):\n"
         "    call = '" +
         std::to_string(SYS_write) +
         " ' + ('' if fd is None else '0x%x ' % fd)\n"
         "    end = time.time() + 60\n"
         "    while time.time() < end and p.poll() is None:\n"
         "        with open('/proc/%d/syscall' % p.pid) as f:\n"
         "            if f.read().startswith(call): return True\n"
         "        time.sleep(0.01)\n"
         "    return False\n";
}

class PubcvtCli : public ::testing::Test {
 protected:
  TempDir dir;
  void put(const std::string& name, const Bytes& bytes) { write_file(dir.file(name), bytes); }
  ProcessResult run(const std::vector<std::string>& args) { return run_pubcvt(dir.path(), args); }
};

TEST_F(PubcvtCli, DefaultConversionPrintsExactlyTheSummary) {
  put("PIC.art", art_file(640, 480, Bytes(80 * 480, 0xFF)));
  ProcessResult r = run({"PIC"});
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.out, success_output("640x480", "PIC.art", "PIC.wpg", "8.888W x 6.666H"));
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(file_exists_at(dir.file("PIC.wpg")));
}

TEST_F(PubcvtCli, SummaryNumbers) {
  const struct {
    uint16_t width, height;
    std::vector<std::string> args;
    const char* size;
    const char* natural;
  } cases[] = {
      {7, 1, {"PIC"}, "7x1", "0.097W x 0.013H"},
      {40000, 2, {"PIC", "/ft"}, "40000x2", "555.555W x 0.027H"},
      {300, 600, {"PIC", "/y300"}, "300x600", "1.000W x 2.000H"},
      {300, 600, {"PIC", "/x150", "/y75"}, "300x600", "2.000W x 8.000H"},
      {300, 600, {"/x300", "/x0", "PIC"}, "300x600", "4.166W x 8.333H"},
      {65535, 2, {"PIC", "/x-1", "/fb"}, "65535x2", "1.000W x 0.000H"},
  };
  for (const auto& c : cases) {
    const size_t row = ((c.width + 7u) / 8u + 1u) & ~1u;
    put("PIC.art", art_file(c.width, c.height, Bytes(row * c.height, 0xFF)));
    ProcessResult r = run(c.args);
    EXPECT_EQ(r.exit_status, 0) << c.size << r.err;
    EXPECT_NE(r.out.find(std::string("First Publisher ") + c.size + " ART file"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(std::string("size is ") + c.natural + " inches.\n"), std::string::npos) << r.out;
  }
}

TEST_F(PubcvtCli, OutputNamesAndFormats) {
  put("PIC.art", art_file(8, 1, hex("FF 00")));
  mkdir(dir.file("PICS").c_str(), 0755);
  const struct {
    std::vector<std::string> args;
    std::string output;
    const char* magic;
  } cases[] = {
      {{"PIC"}, "PIC.wpg", "FF 57 50 43"},
      {{"PIC", "OUT", "/ft"}, "OUT.tif", "49 49 2A 00"},
      {{"PIC", "OUT.xyz", "/fg"}, "OUT.gif", "47 49 46 38"},
      {{"PIC", "OUT.TIF"}, "OUT.TIF", "FF 57 50 43"},
      {{"PIC", "OUT.tiff"}, "OUT.tiff", "49 49 2A 00"},
      {{"PIC", "PICS/"}, "PICS/PIC.wpg", "FF 57 50 43"},
      {{"PIC", "/x", "300"}, "300.wpg", "FF 57 50 43"},
      {{"PIC", "/fp"}, "PIC.pcx", "0A 05 01 01"},
      {{"PIC", "/fn"}, "PIC.png", "89 50 4E 47"},
      {{"PIC", "/fs"}, "PIC.svg", "3C 73 76 67"},
      {{"PIC", "/fc"}, "PIC.svg", "3C 73 76 67"},
      // "\\" separates folders as "/" does; "." and ".." are folders.
      {{"PIC", "PICS\\"}, "PICS/PIC.wpg", "FF 57 50 43"},
      {{"PIC", "PICS\\OUT", "/fg"}, "PICS/OUT.gif", "47 49 46 38"},
      {{"PICS\\IN", "/fp"}, "PICS/IN.pcx", "0A 05 01 01"},
      {{"PIC", "."}, "./PIC.wpg", "FF 57 50 43"},
      {{"PIC", "PICS/..", "/ft"}, "PICS/../PIC.tif", "49 49 2A 00"},
      {{"PIC", "PICS/."}, "PICS/./PIC.wpg", "FF 57 50 43"},
      // After "--" every argument is a name: an absolute one, or one that starts with "-".
      {{"/fg", "--", dir.file("PIC"), "PICS/"}, "PICS/PIC.gif", "47 49 46 38"},
      {{"--", "-v", "NOTV"}, "NOTV.wpg", "FF 57 50 43"},
  };
  put("-v.art", art_file(8, 1, hex("FF 00")));
  put("PICS/IN.art", art_file(8, 1, hex("FF 00")));
  for (const auto& c : cases) {
    ProcessResult r = run(c.args);
    ASSERT_EQ(r.exit_status, 0) << c.output << r.err;
    EXPECT_NE(r.out.find(" to " + c.output + "\n"), std::string::npos) << r.out;
    Bytes written = read_file(dir.file(c.output));
    ASSERT_GE(written.size(), 4u) << c.output;
    EXPECT_EQ(to_hex(Bytes(written.begin(), written.begin() + 4)), c.magic) << c.output;
  }
}

TEST_F(PubcvtCli, BadInputGetsItsNumberedMessage) {
  mkdir(dir.file("DIR.art").c_str(), 0755);
  put("SHORT.art", hex("00 00 0A 00 00"));
  put("NOTART.art", hex("00 01 0A 00 00 00 01 00 FF FF"));
  put("NOTART2.art", hex("42 00 0A 00 00 00 01 00 FF FF"));
  put("ZERO.art", hex("00 00 00 00 00 00 05 00"));
  put("FLAT.art", hex("00 00 05 00 00 00 00 00"));
  put("EMPTY.art", hex("00 00 00 00 00 00 00 00"));
  const std::string too_long(300, 'n');  // longer than a file name may be here
  const struct {
    std::vector<std::string> args;
    std::string error;
    std::string not_created;
  } cases[] = {
      {{"MISSING"}, "Error #2: Can't use: MISSING.art\n", "MISSING.wpg"},
      {{"DIR"}, "Error #21: Can't read header of: DIR.art\n", "DIR.wpg"},
      {{"SHORT", "/ft"}, "Error #102: Can't read header of: SHORT.art\n", "SHORT.tif"},
      {{"NOTART"}, "Error #200: Not an FP ART file: NOTART.art\n", "NOTART.wpg"},
      {{"NOTART2"}, "Error #200: Not an FP ART file: NOTART2.art\n", "NOTART2.wpg"},
      {{"ZERO"}, "Error #201: Picture has no width: ZERO.art\n", "ZERO.wpg"},
      {{"FLAT", "/fp"}, "Error #202: Picture has no height: FLAT.art\n", "FLAT.pcx"},
      {{"EMPTY"}, "Error #201: Picture has no width: EMPTY.art\n", "EMPTY.wpg"},
      {{"evil\x1b]0;PWNED\x07"}, "Error #2: Can't use: evil\x1b]0;PWNED\x07.art\n", "evil.wpg"},
      {{too_long}, "Error #36: Can't use: " + too_long + ".art\n", "n.wpg"},
      {{"SHORT", "/q"}, "Error #100: Unknown switch: /q\n", "SHORT.wpg"},
      {{"SHORT", "-"}, "Error #100: Unknown switch: -\n", "SHORT.wpg"},
      {{"/PICS"}, "Error #100: Unknown switch: /PICS\n", "PICS.wpg"},
      {{"/v"}, "Error #2: Can't use: \n", ".wpg"},
      {{"SHORT", "nodir/OUT"}, "Error #102: Can't read header of: SHORT.art\n", "nodir"},
  };
  for (const auto& c : cases) {
    ProcessResult r = run(c.args);
    EXPECT_EQ(r.exit_status, 1) << c.error;
    EXPECT_EQ(r.err, c.error);
    EXPECT_EQ(r.out, PUBCVT_BANNER) << c.error;
    EXPECT_FALSE(file_exists_at(dir.file(c.not_created))) << c.not_created;
  }
}

TEST_F(PubcvtCli, WorkedExamplesByteForByte) {
  put("WPG.art", art_file(10, 3, hex(WPG_EXAMPLE_ART_ROWS)));
  put("TIF.art", art_file(10, 2, hex(TIFF_EXAMPLE_ART_ROWS)));
  ProcessResult r = run({"WPG"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(to_hex(read_file(dir.file("WPG.wpg"))), to_hex(hex(WPG_EXAMPLE_FILE)));
  r = run({"TIF", "/ft"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  const Bytes tiff = read_file(dir.file("TIF.tif"));
  ASSERT_EQ(tiff.size(), TIFF_EXAMPLE_SIZE);
  EXPECT_EQ(to_hex(Bytes(tiff.begin(), tiff.begin() + 22)), TIFF_EXAMPLE_START);
  EXPECT_EQ(to_hex(Bytes(tiff.end() - 20, tiff.end())), TIFF_EXAMPLE_END);
}

TEST_F(PubcvtCli, OutputThatCannotBeCreated) {
  put("PIC.art", art_file(8, 1, hex("FF 00")));
  ProcessResult r = run({"PIC", "nodir/OUT"});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.err, "Error #2: Can't use: nodir/OUT.wpg\n");
}

// An output that is there already is replaced whole, however long it was;
// an empty one (as a new file is) simply filled.
TEST_F(PubcvtCli, ExistingOutputIsReplacedWhole) {
  put("PIC.art", art_file(8, 1, hex("FF 00")));
  ASSERT_EQ(run({"PIC", "FRESH.bit"}).exit_status, 0);
  const Bytes fresh = read_file(dir.file("FRESH.bit"));
  for (const size_t old_size : {size_t{0}, size_t{5}, size_t{100000}}) {
    put("OLD.bit", Bytes(old_size, 0xAB));
    ProcessResult r = run({"PIC", "OLD.bit"});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(to_hex(read_file(dir.file("OLD.bit"))), to_hex(fresh)) << old_size;
  }
}

TEST_F(PubcvtCli, TruncatedPictureKeepsTheCompleteRows) {
  // Width 16, three rows declared, two and a half present.
  put("PIC.art", art_file(16, 3, hex("00 FF F0 0F 12")));
  ProcessResult r = run({"PIC", "OUT.tif"});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.err, "Error #102: Can't write TIFF image: OUT.tif\n");
  EXPECT_NE(r.out.find("First Publisher 16x3"), std::string::npos);
  Bytes written = read_file(dir.file("OUT.tif"));
  ASSERT_EQ(written.size(), 134u + 4);
  EXPECT_EQ(to_hex(Bytes(written.begin() + 134, written.end())), "FF 00 0F F0");
  // A standard output that is a full pipe nobody reads holds the error
  // routine at its flush: the output must be closed, its rows out, before.
  // The run is stopped there.
  r = run_shell("/usr/bin/python3 -c \"import os, subprocess, time\n" + python_blocked_writing() +
                    "r, w = os.pipe()\n"
                    "os.set_blocking(w, False)\n"
                    "try:\n"
                    "    while True: os.write(w, b'x')\n"
                    "except BlockingIOError: pass\n"
                    "os.set_blocking(w, True)\n"
                    "p = subprocess.Popen(['" PUBCVT_PATH
                    "', 'PIC', 'STUCK.tif'], stdout=w, stderr=subprocess.DEVNULL)\n"
                    "blocked_writing(p, 1)\n"
                    "print('running' if p.poll() is None else 'ended')\n"
                    "p.kill()\n"
                    "p.wait()\"",
                dir.path());
  EXPECT_EQ(r.out, "running\n") << r.err;  // held at the flush of standard output
  EXPECT_EQ(read_file(dir.file("STUCK.tif")), written);
}

// An argument that starts with "/" is a name when it holds a second "/",
// or names something that exists and is none of pubcvt's switches; "--"
// makes every later argument a name. (/tmp stands for a name at the root
// that exists.)
TEST_F(PubcvtCli, SlashArgumentsAsLinuxWritesThem) {
  put("PIC.art", art_file(8, 1, hex("FF")));
  const std::string missing = "/LOGO-" + std::to_string(getpid()) + ".ART";
  run_shell("mkdir out", dir.path());
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
    std::string out;  // a part of the summary
    const char* written;
  } cases[] = {
      {{"/home/me/x/LOGO.ART"}, 1, "Error #2: Can't use: /home/me/x/LOGO.ART\n", "", nullptr},
      {{dir.file("PIC.art"), dir.file("out") + "/"}, 0, "", "to " + dir.file("out/PIC.wpg"), "out/PIC.wpg"},
      {{"/tmp"}, 1, "Error #2: Can't use: /tmp.art\n", "", nullptr},
      {{missing}, 1, "Error #100: Unknown switch: " + missing + "\n", "", nullptr},
      {{"PIC", "/x300"}, 0, "", "0.026W x 0.003H", "PIC.wpg"},
      {{"PIC", "/v", "/fg"}, 0, "", "to PIC.gif", "PIC.gif"},
      {{"--", "/v"}, 1, "Error #2: Can't use: /v.art\n", "", nullptr},
  };
  for (const auto& c : cases) {
    ProcessResult r = run(c.args);
    EXPECT_EQ(r.exit_status, c.status) << c.args[0];
    EXPECT_EQ(r.err, c.err) << c.args[0];
    EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    if (c.written != nullptr) {
      EXPECT_TRUE(file_exists_at(dir.file(c.written))) << c.written;
    }
  }
}

// Every program answers --help with its usage on standard output and
// --version with its name and the version of the VERSION file, status 0,
// nothing on standard error and no file written.
TEST(ProgramOptions, HelpAndVersion) {
  const Bytes version_file = read_file(std::string(TESTS_DIR) + "/../VERSION");
  const std::string version(version_file.begin(), std::find(version_file.begin(), version_file.end(), '\n'));
  const struct {
    const char* path;
    const char* name;
    const char* usage;  // the help's first line
  } programs[] = {
      {PUBCVT_PATH, "pubcvt", "Usage: PUBCVT fname1 [fname2] [option] [option] ..."},
      {ICOPIK_PATH, "icopik", "Usage: icopik [LIBRARY]"},
      {PMICONS_PATH, "pmicons", "Usage: pmicons [option ...] LIBRARY [NUMBER ...] [FOLDER]"},
      {THUMBNAILER_PATH, "pubcvt-thumbnailer", "usage: pubcvt-thumbnailer [-s SIZE] INPUT OUTPUT"},
  };
  for (const auto& p : programs) {
    TempDir dir;
    ProcessOptions options;
    options.directory = dir.path();
    ProcessResult help = run_process({p.path, "--help"}, options);
    EXPECT_EQ(help.exit_status, 0) << p.name;
    EXPECT_EQ(help.err, "") << p.name;
    EXPECT_NE(help.out.find(std::string(p.usage) + "\n"), std::string::npos) << help.out;
    EXPECT_EQ(help.out.find("Press a key"), std::string::npos) << help.out;
    ProcessResult shown = run_process({p.path, "--version"}, options);
    EXPECT_EQ(shown.exit_status, 0) << p.name;
    EXPECT_EQ(shown.err, "") << p.name;
    EXPECT_EQ(shown.out, std::string(p.name) + " " + version + "\n");
    EXPECT_TRUE(run_shell("ls -A", dir.path()).out.empty()) << p.name;
  }
}

TEST_F(PubcvtCli, MissingLastFillerIsNoError) {
  put("PIC.art", art_file(8, 2, hex("00 AA 0F")));
  ProcessResult r = run({"PIC", "/fb"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(to_hex(read_file(dir.file("PIC.bit"))), "42 48 00 48 00 02 00 01 00 FF F0");
}

TEST_F(PubcvtCli, FailedWritesAreNeverSuccess) {
  put("PIC.art", art_file(16, 2, hex("00 FF F0 0F")));
  put("CUT.art", art_file(16, 3, hex("00 FF F0 0F")));
  symlink("/dev/full", dir.file("FULL.tif").c_str());
  symlink("/dev/full", dir.file("FULL.wpg").c_str());
  enum Screen { PIPE, DEVICE_FULL, PIPE_CLOSED };
  const struct {
    std::vector<std::string> args;
    Screen screen;
    const char* error;
    const char* complete_file;
  } cases[] = {
      {{"PIC", "FULL.tif"}, PIPE, "Error #28: Can't write TIFF trailer: FULL.tif\n", nullptr},
      // WPG seeks back to patch its bitmap length, which writes the buffer out.
      {{"PIC", "FULL.wpg"}, PIPE, "Error #28: Can't write WPG image: FULL.wpg\n", nullptr},
      // A standard output that fails is reported once the file is complete.
      {{"PIC", "OUT.tif"}, DEVICE_FULL, "Error #28: Can't write to: standard output\n", "OUT.tif"},
      {{"PIC", "OUT.gif"}, PIPE_CLOSED, "Error #32: Can't write to: standard output\n", "OUT.gif"},
      {{}, DEVICE_FULL, "Error #28: Can't write to: standard output\n", nullptr},
      // The conversion's own failure comes first.
      {{"CUT", "OUT.bit"}, DEVICE_FULL, "Error #102: Can't write BIT/RLE image: OUT.bit\n", nullptr},
  };
  ProcessResult good = run({"PIC", "GOOD.tif"});
  ASSERT_EQ(good.exit_status, 0);
  run({"PIC", "GOOD.gif"});
  for (const auto& c : cases) {
    std::vector<std::string> argv = {PUBCVT_PATH};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    ProcessOptions options;
    options.directory = dir.path();
    options.output_path = c.screen == DEVICE_FULL ? "/dev/full" : "";
    options.output_pipe_closed = c.screen == PIPE_CLOSED;
    ProcessResult r = run_process(argv, options);
    EXPECT_EQ(r.signal, 0) << c.error;
    EXPECT_EQ(r.exit_status, 1) << c.error;
    EXPECT_EQ(r.err, c.error);
    if (c.complete_file != nullptr) {
      const std::string good_name = std::string("GOOD") + strrchr(c.complete_file, '.');
      EXPECT_EQ(read_file(dir.file(c.complete_file)), read_file(dir.file(good_name))) << c.complete_file;
    }
  }
}

// A FIFO as output: with nobody reading it the open fails at once (ENXIO,
// 6) instead of hanging; with a reader it gets the file's very bytes (TIFF:
// WPG seeks back to patch a length, which no FIFO allows).
TEST_F(PubcvtCli, FifoOutputNeedsAReader) {
  put("PIC.art", art_file(16, 2, hex("00 FF F0 0F")));
  ASSERT_EQ(run({"PIC", "GOOD.tif"}).exit_status, 0);
  ASSERT_EQ(mkfifo(dir.file("PIPE.tif").c_str(), 0644), 0);
  ProcessResult r = run({"PIC", "PIPE.tif"});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.err, "Error #6: Can't use: PIPE.tif\n");
  // A reader that holds the FIFO open, then reads what was written (less than a pipe holds).
  r = run_shell(
      "/usr/bin/python3 -c \"import os, subprocess\n"
      "r = os.open('PIPE.tif', os.O_RDONLY | os.O_NONBLOCK)\n"
      "status = subprocess.run(['" PUBCVT_PATH
      "', 'PIC', 'PIPE.tif'], stdout=subprocess.DEVNULL).returncode\n"
      "open('GOT.tif', 'wb').write(os.read(r, 65536))\n"
      "raise SystemExit(status)\"",
      dir.path());
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(read_file(dir.file("GOT.tif")), read_file(dir.file("GOOD.tif")));
}

// A FIFO whose reader waits before it reads an output larger than a pipe
// holds: the writes must block until it reads, not fail as a non-blocking
// descriptor's would (error 11).
TEST_F(PubcvtCli, FifoOutputWaitsForASlowReader) {
  put("BIG.art", make_art(shapes_picture(2000, 1000)));  // 250,000 bytes of TIFF rows
  ASSERT_EQ(run({"BIG", "GOOD.tif"}).exit_status, 0);
  ASSERT_EQ(mkfifo(dir.file("PIPE.tif").c_str(), 0644), 0);
  // The reader is there before pubcvt opens the FIFO, and reads only once
  // pubcvt has filled the pipe and waits.
  ProcessResult r = run_shell("/usr/bin/python3 -c \"import os, subprocess, time\n" + python_blocked_writing() +
                                  "r = os.open('PIPE.tif', os.O_RDONLY | os.O_NONBLOCK)\n"
                                  "run = subprocess.Popen(['" PUBCVT_PATH
                                  "', 'BIG', 'PIPE.tif'], stdout=subprocess.DEVNULL)\n"
                                  "blocked_writing(run)\n"
                                  "os.set_blocking(r, True)\n"
                                  "got = open('GOT.tif', 'wb')\n"
                                  "while chunk := os.read(r, 65536): got.write(chunk)\n"
                                  "raise SystemExit(run.wait())\"",
                              dir.path());
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(read_file(dir.file("GOT.tif")), read_file(dir.file("GOOD.tif")));
}

// A link that comes and goes between the picture and the output name while
// pubcvt converts: whatever it finds, the picture is never written.
TEST_F(PubcvtCli, SameFileCheckHasNoRace) {
  const Bytes picture = make_art(shapes_picture(300, 200));
  put("PIC.art", picture);
  ProcessResult r = run_shell(
      "(while [ ! -e stop ]; do ln -sf PIC.art OUT.wpg; rm -f OUT.wpg; done) & "
      "for i in $(seq 300); do '" PUBCVT_PATH
      "' PIC OUT.wpg >/dev/null 2>>errors; done; "
      "touch stop; wait",
      dir.path());
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(read_file(dir.file("PIC.art")), picture);
  const Bytes errors = read_file(dir.file("errors"));
  const std::string text(errors.begin(), errors.end());
  EXPECT_EQ(std::regex_replace(text, std::regex("Error #103: Can't write over the input file: OUT.wpg\n"), ""), "");
}

// Long names that share their first 20 characters stay apart in one folder,
// converted one after another and in parallel.
TEST_F(PubcvtCli, BatchOfLongNamesKeepsEveryPicture) {
  mkdir(dir.file("out").c_str(), 0755);
  mkdir(dir.file("par").c_str(), 0755);
  for (int i = 0; i < 50; ++i)
    put("christmas_tree_with_star_number_" + std::to_string(i) + ".ART",
        art_file(8, 1, Bytes{static_cast<uint8_t>(i), 0}));
  ProcessResult r = run_shell("for f in *.ART; do '" PUBCVT_PATH
                              "' \"$f\" out/ /ft >/dev/null || exit 1; done && "
                              "printf '%s\\0' *.ART | xargs -0 -P 4 -I{} '" PUBCVT_PATH "' {} par/ /ft >/dev/null",
                              dir.path());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  for (const char* folder : {"out/", "par/"})
    for (int i = 0; i < 50; ++i) {
      const Bytes tif =
          read_file(dir.file(folder + std::string("christmas_tree_with_star_number_") + std::to_string(i) + ".tif"));
      ASSERT_EQ(tif.size(), 151u) << folder << i;
      EXPECT_EQ(tif[134], static_cast<uint8_t>(~i)) << folder << i;
    }
}

TEST_F(PubcvtCli, OutputSameAsInputIsRefused) {
  const Bytes picture = art_file(8, 1, hex("FF 00"));
  put("PIC.wpg", picture);
  put("ART.art", picture);
  link(dir.file("ART.art").c_str(), dir.file("ART.tif").c_str());
  symlink("ART.art", dir.file("LINK.pcx").c_str());
  const struct {
    std::vector<std::string> args;
    const char* error;
    const char* input;
  } cases[] = {
      {{"PIC.wpg"}, "Error #103: Can't write over the input file: PIC.wpg\n", "PIC.wpg"},
      {{"ART", "ART.tif"}, "Error #103: Can't write over the input file: ART.tif\n", "ART.art"},
      {{"ART", "LINK.pcx"}, "Error #103: Can't write over the input file: LINK.pcx\n", "ART.art"},
  };
  for (const auto& c : cases) {
    ProcessResult r = run(c.args);
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.err, c.error);
    EXPECT_EQ(read_file(dir.file(c.input)), picture);
  }
}

TEST_F(PubcvtCli, InputFoundIgnoringLetterCase) {
  put("LOGO.ART", art_file(8, 1, hex("FF 00")));
  put("PIC.Art", art_file(16, 1, hex("FF FF")));
  put("pic.ART", art_file(24, 1, hex("FF FF FF 00")));
  ProcessResult r = run({"LOGO"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.out, success_output("8x1", "LOGO.art", "LOGO.wpg", "0.111W x 0.013H"));
  r = run({"pic"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_NE(r.out.find("First Publisher 16x1 ART file: pic.art to pic.wpg"), std::string::npos) << r.out;
  // Only the last component is matched loosely.
  mkdir(dir.file("sub").c_str(), 0755);
  write_file(dir.file("sub/X.ART"), art_file(8, 1, hex("FF 00")));
  r = run({"SUB/X"});
  EXPECT_EQ(r.err, "Error #2: Can't use: SUB/X.art\n");
  r = run({"sub/x"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  // The whole name must match, not a prefix of a longer one.
  write_file(dir.file("sub/Y.ART.BAK"), art_file(8, 1, hex("FF 00")));
  r = run({"sub/y"});
  EXPECT_EQ(r.err, "Error #2: Can't use: sub/y.art\n");
}

// Both pages whole, as the user sees them: every line is compared.
TEST_F(PubcvtCli, HelpPagesWithoutATerminal) {
  ProcessResult r = run({});
  EXPECT_EQ(r.exit_status, 0);
  const std::string pages =
      "\nPress a key to get a little help...\n\n"
      "Usage: PUBCVT fname1 [fname2] [option] [option] ...\n"
      "where: fname1.ART ... PFS: First Publisher ART input file\n"
      "       fname2.WPG ... Word Perfect 5 WPG output file (default: fname1.WPG)\n"
      "   or  fname2.TIF ... Aldus/Microsoft TIFF format output file\n"
      "   or  fname2.BIT ... Lotus Manuscript BIT format output file\n"
      "   or  fname2.RLE ... Lotus Manuscript RLE format output file\n"
      "   or  fname2.IMG ... GEM IMG format output file\n"
      "   or  fname2.GIF ... CompuServe GIF format output file\n"
      "   or  fname2.PCX ... PC Paintbrush PCX format output file\n"
      "       /xN        ... option: x density = N pixels-per-inch (default: 72)\n"
      "       /yN        ... option: y density = N lines-per-inch (default: per x)\n"
      "       /v         ... option: reverse video\n"
      "       /ft        ... option: force TIFF output file\n"
      "       /fb        ... option: force BIT (Lotus Manuscript) output file\n"
      "       /fr        ... option: force RLE (Lotus Manuscript) output file\n"
      "       /fi        ... option: force IMG (GEM) output file\n"
      "       /fg        ... option: force GIF (CompuServe) output file\n"
      "       /fp        ... option: force PCX (PC Paintbrush) output file\n"
      "\nPress a key to continue...\n\n"
      "\nPUBCVT is a translator from First Publisher ART image files\n"
      "to various word processor image file formats:\n\n"
      "To Word Perfect 5 WPG files (this is the default)\n"
      "or Microsoft/Aldus TIFF files (fname2.TIF, or use /ft option),\n"
      "or Lotus Manuscript BIT/RLE files (fname2.BIT/RLE, or use /fb, /fr options),\n"
      "or GEM IMG files (fname2.IMG, or use /fi option),\n"
      "or CompuServe GIF files (fname2.GIF, or use /fg option),\n"
      "or PC Paintbrush PCX files (fname2.PCX, or use /fp option).\n"
      "\nPFS: First Publisher is a trademark of Software Publishing Corporation.\n"
      "WordPerfect is a registered trademark of WordPerfect Corporation.\n"
      "Manuscript is a trademark of Lotus Development Corporation.\n"
      "GEM is a trademark of Digital Research Inc.\n"
      "GIF (Graphics Interchange Format) is a service mark of CompuServe Inc.\n"
      "PC Paintbrush is a registered trademark of ZSoft Corporation.\n";
  EXPECT_EQ(r.out, std::string(PUBCVT_BANNER) + pages);
  EXPECT_EQ(r.err, "");
}

}  // namespace
