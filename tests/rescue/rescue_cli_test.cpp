// pubcvt-rescue on disks made by their own tools (mtools, Info-ZIP's zip,
// jlha) from the sample: each output folder holds, name for name and byte
// for byte, what pubcvt and pmicons write for the members as another tool
// (mtools, unzip, jlha) unpacks them; status codes, the report's lines, an
// output it may not write, and an ending signal halfway.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "tests/support/pty_session.h"
#include "tests/support/run_process.h"
#include "tests/support/test_files.h"

namespace {

const std::string SAMPLE = std::string(TESTS_DIR) + "/../examples/sample.art";
const std::string LIBRARY = std::string(TESTS_DIR) + "/../examples/PM/SAMPLE";

void shell(const std::string& command, const std::string& dir) {
  const ProcessResult result = run_shell(command, dir);
  ASSERT_EQ(result.exit_status, 0) << command << "\n" << result.err;
}

ProcessResult rescue(const std::vector<std::string>& arguments, const std::string& dir) {
  std::vector<std::string> argv = {RESCUE_PATH};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  ProcessOptions options;
  options.directory = dir;
  options.timeout_seconds = 120;
  return run_process(argv, options);
}

// Every file below `folder`: relative path to bytes.
std::map<std::string, Bytes> tree(const std::string& folder) {
  std::map<std::string, Bytes> files;
  const ProcessResult found = run_shell("cd '" + folder + "' && find . -type f | sort");
  size_t start = 0;
  while (start < found.out.size()) {
    const size_t end = found.out.find('\n', start);
    const std::string path = found.out.substr(start + 2, end - start - 2);
    files[path] = read_file(folder + "/" + path);
    start = end + 1;
  }
  return files;
}

// What native pubcvt and pmicons give with `switches` for the members
// unpacked in `members`, placed as the rescue places them.
std::map<std::string, Bytes> expected(const std::string& members, const std::string& dir, const std::string& switches,
                                      const std::string& extension) {
  shell("mkdir -p want && cd '" + members + "' && find . -iname '*.art' | while read -r f; do d=\"" + dir +
            "/want/$(dirname \"$f\")\"; mkdir -p \"$d\"; '" + PUBCVT_PATH + "' " + switches +
            " -- \"$f\" \"$d/$(basename \"${f%.*}\")." + extension + "\" >/dev/null || exit 1; done",
        dir);
  shell("cd '" + members + "' && find . -iname '*.sdr' | while read -r f; do d=\"" + dir +
            "/want/${f%.*}\"; mkdir -p \"$d\"; '" + PMICONS_PATH + "' " + switches +
            " -- \"$f\" \"$d\" >/dev/null || exit 1; done",
        dir);
  std::map<std::string, Bytes> files = tree(dir + "/want");
  shell("rm -rf want", dir);
  return files;
}

// A disk of the sample: CAT.ART, SUB/DOG.ART and the library, in `dir`/disk.
void sample_disk(const std::string& dir) {
  shell("mkdir -p disk/SUB disk/LIB && cp '" + SAMPLE + "' disk/CAT.ART && cp '" + SAMPLE +
            "' disk/SUB/DOG.ART && cp '" + LIBRARY + ".SDR' disk/LIB/SAMPLE.SDR && cp '" + LIBRARY +
            ".SHP' disk/LIB/SAMPLE.SHP",
        dir);
}

// Folders d1 to dFOLDERS of 20 pictures each: more work than a run does
// before the tests that end it halfway send their signal.
constexpr int FOLDERS = 100;

void many_folders(const std::string& dir) {
  shell("mkdir d1 && for j in $(seq 1 20); do cp '" + SAMPLE + "' d1/P$j.ART; done && for i in $(seq 2 " +
            std::to_string(FOLDERS) + "); do cp -r d1 d$i; done",
        dir);
}

}  // namespace

TEST(RescueCli, EveryKindOfDiskGivesThePicturesAndIconsOfItsMembers) {
  const struct {
    const char* input;
    const char* make;    // in dir, from disk/
    const char* unpack;  // into u/, by a tool the program does not use
    std::vector<std::string> switches;
    const char* format;     // as the folder names it
    const char* extension;  // of the pictures
    const char* native;     // the switches for pubcvt and pmicons
  } cases[] = {
      {"FLOPPY.IMG",
       "mkfs.fat -C -F 12 FLOPPY.IMG 1440 >/dev/null && mmd -i FLOPPY.IMG ::SUB ::LIB && mcopy -i FLOPPY.IMG "
       "disk/CAT.ART :: && mcopy -i FLOPPY.IMG disk/SUB/DOG.ART ::SUB && mcopy -i FLOPPY.IMG disk/LIB/SAMPLE.SDR "
       "disk/LIB/SAMPLE.SHP ::LIB",
       "mkdir u && mcopy -s -i FLOPPY.IMG '::*' u/",
       {"/fn"},
       "PNG",
       "png",
       "/fn"},
      {"DISK.ZIP",
       "cd disk && zip -q -r ../DISK.ZIP .",
       "unzip -q DISK.ZIP -d u",
       {"/FG", "/v", "/x300"},
       "GIF",
       "gif",
       "/FG /v /x300"},
      {"DISK.LZH",
       "cd disk && jlha aq ../DISK.LZH CAT.ART SUB/DOG.ART LIB/SAMPLE.SDR LIB/SAMPLE.SHP",
       "mkdir u && cd u && jlha xq ../DISK.LZH",
       {"/y96"},
       "WPG",
       "wpg",
       "/fw /y96"},
      // An SVG takes its title from its file's name: the library's own.
      {"SVG.ZIP", "cd disk && zip -q -r ../SVG.ZIP .", "unzip -q SVG.ZIP -d u", {"/fs"}, "SVG", "svg", "/fs"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    sample_disk(dir.path());
    shell(c.make, dir.path());
    shell(c.unpack, dir.path());
    std::vector<std::string> arguments = c.switches;
    arguments.insert(arguments.end(), {"/r", "report.json", c.input, "out"});
    const ProcessResult run = rescue(arguments, dir.path());
    EXPECT_EQ(run.exit_status, 0) << c.input << run.err;
    EXPECT_EQ(run.err, "");  // no progress line off a terminal
    const std::string drop = std::string(c.input).substr(0, std::string(c.input).find('.')) + " (" + c.format + ")";
    EXPECT_EQ(tree(dir.file("out/" + drop)), expected(dir.file("u"), dir.path(), c.native, c.extension)) << c.input;
    EXPECT_EQ(run.out, std::string(c.input) + ": 2 pictures converted, 1 library (6 icons) -> out/" + drop + "\n");
    const Bytes report = read_file(dir.file("report.json"));
    EXPECT_EQ(std::string(report.begin(), report.end()),
              "{\"input\":\"" + std::string(c.input) + "\",\"folder\":\"out/" + drop +
                  "\",\"pictures\":2,\"not_converted\":0,\"libraries\":1,\"icons\":6,\"skipped\":0,\"left_out\":[]}\n");
    EXPECT_EQ(run_shell("ls -A " + dir.file("out")).out, drop + "\n");  // no scratch folder left
  }
}

// An argument that starts with "/" is a name when it holds a second "/",
// or names something that exists and is none of pubcvt-rescue's switches;
// "--" makes every later argument a name.
TEST(RescueCli, SlashArgumentsAsLinuxWritesThem) {
  TempDir dir;
  write_file(dir.file("LOGO.ART"), read_file(SAMPLE));
  const std::string missing = "/LOGO-" + std::to_string(getpid()) + ".ART";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"/fn", dir.file("LOGO.ART"), dir.file("out")}, 0, ""},
      {{"/home/me/x/LOGO.ART", "out"}, 2, "pubcvt-rescue: /home/me/x/LOGO.ART is not there\n"},
      {{missing, "out"}, 2, "pubcvt-rescue: Error #100: Unknown switch: " + missing + "\n"},
      {{"/x300", "/v", "/j1", "/fg", "LOGO.ART", "out2"}, 0, ""},
      {{"--", "/v", "out"}, 2, "pubcvt-rescue: /v is not there\n"},
  };
  for (const auto& c : cases) {
    const ProcessResult r = rescue(c.args, dir.path());
    EXPECT_EQ(r.exit_status, c.status) << c.args[0] << r.err;
    EXPECT_EQ(r.err, c.err) << c.args[0];
  }
  EXPECT_TRUE(file_exists_at(dir.file("out/pictures (PNG)/LOGO.png"))) << run_shell("find out", dir.path()).out;
  EXPECT_TRUE(file_exists_at(dir.file("out2/pictures (GIF)/LOGO.gif"))) << run_shell("find out2", dir.path()).out;
}

// --help: the usage on standard output; --version: the name and the
// version of the VERSION file; status 0 and nothing else.
TEST(RescueCli, HelpAndVersion) {
  TempDir dir;
  const Bytes version_file = read_file(std::string(TESTS_DIR) + "/../VERSION");
  const std::string version(version_file.begin(), std::find(version_file.begin(), version_file.end(), '\n'));
  const ProcessResult help = rescue({"--help"}, dir.path());
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_EQ(help.out.rfind("Usage: pubcvt-rescue ", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");
  const ProcessResult shown = rescue({"--version"}, dir.path());
  EXPECT_EQ(shown.exit_status, 0);
  EXPECT_EQ(shown.out, "pubcvt-rescue " + version + "\n");
  EXPECT_EQ(shown.err, "");
}

TEST(RescueCli, BadMembersAreLeftOutWithTheirLinesAndTheRestTaken) {
  TempDir dir;
  shell("cp '" + SAMPLE + "' CAT.ART && printf 'not a picture' > BAD.ART && zip -q -P secret SECRET.zip CAT.ART",
        dir.path());
  // A zip holding a damaged copy, a climbing name, the Mac's files, two of one name, three deep.
  shell(
      "python3 -c \"\nimport zipfile\nart=open('CAT.ART','rb').read()\nz=zipfile.ZipFile('HOSTILE.zip','w')\n"
      "for n in "
      "['../../x.ART','..'+chr(92)+'..'+chr(92)+'back.ART','C:../drive.ART','/root.ART','__MACOSX/"
      "._CAT.ART','._CAT.ART','TWIN.ART','TWIN.ART','BAD.ART']:\n"
      "  z.writestr(n, art if n!='BAD.ART' else b'not a picture')\nz.close()\n"
      "d=zipfile.ZipFile('L3.zip','w'); d.writestr('DEEP.ART', art); d.writestr('L4.ZIP', b'PK'); d.close()\n"
      "for inner, outer in [('L3.zip','L2.zip'),('L2.zip','DEEP.zip')]:\n"
      "  z=zipfile.ZipFile(outer,'w'); z.write(inner, inner.upper()); z.close()\n"
      "z=zipfile.ZipFile('CRC.zip','w',zipfile.ZIP_STORED); z.writestr('CRC.ART', art); z.close()\n"
      "b=bytearray(open('CRC.zip','rb').read()); b[200]^=0x10; open('CRC.zip','wb').write(b)\n\" 2>/dev/null",
      dir.path());
  const ProcessResult run =
      rescue({"/fn", "/j2", "HOSTILE.zip", "SECRET.zip", "DEEP.zip", "CRC.zip", "out"}, dir.path());
  EXPECT_EQ(run.exit_status, 1) << run.err;
  const std::map<std::string, Bytes> hostile = tree(dir.file("out/HOSTILE (PNG)"));
  std::vector<std::string> names;
  for (const auto& [name, bytes] : hostile) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"NOT CONVERTED.txt", "TWIN (2).png", "TWIN.png", "back.png", "drive.png",
                                             "root.png", "x.png"}));
  const ProcessResult native = run_shell("'" + std::string(PUBCVT_PATH) + "' /fn CAT.ART", dir.path());
  ASSERT_EQ(native.exit_status, 0);
  for (const char* name : {"x.png", "back.png", "drive.png", "root.png", "TWIN.png"})
    EXPECT_EQ(hostile.at(name), read_file(dir.file("CAT.png"))) << name;
  const Bytes left = hostile.at("NOT CONVERTED.txt");
  EXPECT_EQ(std::string(left.begin(), left.end()),
            "BAD.ART: BAD.ART is a text file, not a First Publisher ART picture; pubcvt said: Error #200: Not an FP "
            "ART file: BAD.ART\r\n");
  const Bytes secret = read_file(dir.file("out/SECRET (PNG)/NOT CONVERTED.txt"));
  EXPECT_EQ(std::string(secret.begin(), secret.end()), "CAT.ART: is encrypted (left in its archive)\r\n");
  const std::map<std::string, Bytes> deep = tree(dir.file("out/DEEP (PNG)"));
  EXPECT_EQ(deep.count("L2.ZIP/L3.ZIP/DEEP.png"), 1u);
  const Bytes deep_left = deep.at("NOT CONVERTED.txt");
  EXPECT_EQ(std::string(deep_left.begin(), deep_left.end()),
            "L2.ZIP/L3.ZIP/L4.ZIP: is an archive inside 3 others: not opened (left in its archive)\r\n");
  const Bytes crc = read_file(dir.file("out/CRC (PNG)/NOT CONVERTED.txt"));
  EXPECT_EQ(std::string(crc.begin(), crc.end()),
            "CRC.ART: is damaged (its checksum does not match) (left in its archive)\r\n");
  EXPECT_EQ(run_shell("find / -maxdepth 3 -name x.png -newer " + dir.file("CAT.ART") + " 2>/dev/null").out, "");
}

TEST(RescueCli, OutputsItMayNotWriteEndTheRunWithStatusTwo) {
  TempDir dir;
  shell("cp '" + SAMPLE + "' CAT.ART && mkdir -p 'out/pictures (WPG)' ro && chmod 555 ro", dir.path());
  const struct {
    std::vector<std::string> arguments;
    int status;
  } cases[] = {
      {{"CAT.ART", "out"}, 2},        // its folder is there
      {{"/o", "CAT.ART", "out"}, 0},  // the user's word
      {{"/q", "CAT.ART", "out"}, 2}, {{"CAT.ART"}, 2}, {{"MISSING.ART", "out2"}, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(rescue(c.arguments, dir.path()).exit_status, c.status) << c.arguments[0];
  if (geteuid() != 0) {
    EXPECT_EQ(rescue({"CAT.ART", "ro"}, dir.path()).exit_status, 2);
  }
  const ProcessResult nobody =
      // A copy of the program in the test's folder: the build's own folder
      // may be closed to nobody.
      run_shell("chmod 777 . && cp '" + std::string(RESCUE_PATH) +
                    "' ./rescue && su nobody -s /bin/sh -c \"./rescue CAT.ART ro\"",
                dir.path());
  EXPECT_EQ(nobody.exit_status, 2) << nobody.err;
  // No 7-Zip to open a disk with: the run could not be made.
  shell("zip -q DISK.zip CAT.ART", dir.path());
  ProcessOptions no_path;
  no_path.directory = dir.path();
  no_path.environment = {"PATH=/nonexistent"};
  const ProcessResult no_seven_zip = run_process({RESCUE_PATH, "DISK.zip", "nozip"}, no_path);
  EXPECT_EQ(no_seven_zip.exit_status, 2);
  EXPECT_NE(no_seven_zip.err.find("7zz could not be started"), std::string::npos) << no_seven_zip.err;
  // A full disk: every file limited to 100 bytes.
  const ProcessResult full =
      run_shell("prlimit --fsize=100 '" + std::string(RESCUE_PATH) + "' CAT.ART full", dir.path());
  EXPECT_NE(full.exit_status, 0);
  EXPECT_EQ(run_shell("ls -A full", dir.path()).out, "pictures (WPG)\n");
}

TEST(RescueCli, AnEndingSignalHalfwayLeavesNoScratchFolder) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    TempDir dir;
    many_folders(dir.path());
    std::string command = "exec '" + std::string(RESCUE_PATH) + "' /fn /j1";
    for (int i = 1; i <= FOLDERS; ++i) command += " d" + std::to_string(i);
    const pid_t pid = fork();
    if (pid == 0) {
      chdir(dir.path().c_str());
      execl("/bin/sh", "sh", "-c", (command + " out >/dev/null 2>&1").c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // Halfway: once the first disk's folder is there.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!file_exists_at(dir.file("out/d1 (PNG)/d1/P1.png")) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(pid, signal_number);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
    EXPECT_EQ(run_shell("ls -A out | grep -c '^\\.pubcvt-rescue'", dir.path()).out, "0\n");
  }
}

// Python's zipfile makes the bombs: sizes in both headers patched to say
// more than the member holds (refused before a byte is unpacked), and one
// that says less than it inflates to.
TEST(RescueCli, BombsPastEveryBoundAreRefusedWithTheirLinesAndTheRestTaken) {
  TempDir dir;
  shell("cp '" + SAMPLE +
            "' CAT.ART && python3 -c \"\nimport zipfile, struct\nart=open('CAT.ART','rb').read()\n"
            "def patch(b, name, size):\n  i=0\n  while True:\n    i=b.find(b'PK\\x01\\x02', i)\n    if i<0: return\n"
            "    n=struct.unpack_from('<H',b,i+28)[0]\n    if b[i+46:i+46+n]==name.encode():\n"
            "      struct.pack_into('<I',b,i+24,size); "
            "struct.pack_into('<I',b,struct.unpack_from('<I',b,i+42)[0]+22,size)\n"
            "    i+=4\nz=zipfile.ZipFile('BOMBS.zip','w',zipfile.ZIP_DEFLATED)\n"
            "for n in ['BIG.ART']+['Z%02d.ART'%k for k in range(16)]+['LIAR.ART','OK.ART']: z.writestr(n, "
            "art)\nz.close()\n"
            "b=bytearray(open('BOMBS.zip','rb').read())\npatch(b,'BIG.ART',100000000)\n"
            "for k in range(16): patch(b,'Z%02d.ART'%k,63000000)\npatch(b,'LIAR.ART',100)\n"
            "open('BOMBS.zip','wb').write(b)\n\"",
        dir.path());
  const ProcessResult run = rescue({"/fn", "/r", "r.json", "BOMBS.zip", "out"}, dir.path());
  EXPECT_EQ(run.exit_status, 1) << run.err;
  const Bytes left = read_file(dir.file("out/BOMBS (PNG)/NOT CONVERTED.txt"));
  const std::string text(left.begin(), left.end());
  for (const char* line : {"BIG.ART: is larger than 64 MB (left in its archive)\r\n",
                           "Z15.ART: would take the disk past 1 GB of unpacked files (left in its archive)\r\n",
                           "LIAR.ART: is damaged (its data cannot be unpacked) (left in its archive)\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  EXPECT_EQ(read_file(dir.file("out/BOMBS (PNG)/OK.png")).empty(), false);
  const Bytes report = read_file(dir.file("r.json"));
  EXPECT_NE(std::string(report.begin(), report.end())
                .find("\"left_out\":[{\"path\":\"BIG.ART\",\"why\":\"is larger than 64 MB (left in its archive)\"},"),
            std::string::npos);
}

TEST(RescueCli, LinksFoldersAndLibraryHalvesAsThePageTakesThem) {
  TempDir dir;
  shell("cp '" + SAMPLE + "' CAT.ART && mkdir -p one two DISK1/SUB DISK1/__MACOSX && cp '" + LIBRARY +
            ".SDR' one/SAMPLE.SDR && cp '" + LIBRARY +
            ".SHP' two/sample.shp && cp CAT.ART DISK1/SUB/DOG.ART && "
            "printf x > DISK1/._DOG.ART && cp CAT.ART DISK1/__MACOSX/CAT.ART && printf readme > DISK1/README.TXT && "
            "ln -s /etc/passwd link.ART && printf 'ICON NAME ONE   ' > JUNK.SDR && head -c 600 /dev/zero > JUNK.SHP && "
            "zip -q -y LINKS.zip CAT.ART link.ART JUNK.SDR JUNK.SHP",
        dir.path());
  // Single files pair across folders, as files dropped together on the page.
  ProcessResult run = rescue({"/fn", "one/SAMPLE.SDR", "two/sample.shp", "CAT.ART", "out"}, dir.path());
  EXPECT_EQ(run.exit_status, 0) << run.err;
  shell("mkdir lib && cp one/SAMPLE.SDR lib/SAMPLE.SDR && cp two/sample.shp lib/SAMPLE.SHP && mkdir want && '" +
            std::string(PMICONS_PATH) + "' /fn lib/SAMPLE want >/dev/null && '" + PUBCVT_PATH +
            "' /fn CAT.ART want/CAT.png",
        dir.path());
  std::map<std::string, Bytes> want;
  for (const auto& [name, bytes] : tree(dir.file("want"))) want[name == "CAT.png" ? name : "SAMPLE/" + name] = bytes;
  EXPECT_EQ(tree(dir.file("out/pictures (PNG)")), want);
  // A folder: read as an archive is, the Mac's files skipped, other files counted.
  run = rescue({"/fn", "/r", "r.json", "DISK1", "LINKS.zip", "out2"}, dir.path());
  EXPECT_EQ(run.exit_status, 1) << run.err;
  const std::map<std::string, Bytes> folder = tree(dir.file("out2/DISK1 (PNG)"));
  ASSERT_EQ(folder.size(), 1u);
  EXPECT_EQ(folder.begin()->first, "DISK1/SUB/DOG.png");
  const Bytes links = read_file(dir.file("out2/LINKS (PNG)/NOT CONVERTED.txt"));
  EXPECT_EQ(std::string(links.begin(), links.end()),
            "JUNK: pmicons: JUNK.SHP holds no PrintMaster icon shape: not an icon library\r\n"
            "link.ART: is a link (a name for another file), not a file: left out (left in its archive)\r\n");
  const Bytes report = read_file(dir.file("r.json"));
  const std::string first =
      "{\"input\":\"DISK1/\",\"folder\":\"out2/DISK1 (PNG)\",\"pictures\":1,\"not_converted\":0,\"libraries\":0,"
      "\"icons\":0,\"skipped\":1,\"left_out\":[]}\n{\"input\":\"LINKS.zip\"";
  EXPECT_EQ(std::string(report.begin(), report.end()).substr(0, first.size()), first);
}

// A program on a disk is one of its other files; a gzipped tar inside a zip
// is opened, its one member named after it; a disk under a name that says
// nothing is known by its bytes.
TEST(RescueCli, ArchivesOfEveryKindTheirBytesAndProgramsAsThePageTakesThem) {
  TempDir dir;
  shell("mkdir kinds && cp '" + SAMPLE + "' kinds/TGZ.ART && cp '" + SAMPLE +
            "' kinds/CAT.ART && cp /bin/true kinds/SETUP.EXE && cd kinds && tar -czf OLD.TGZ TGZ.ART && "
            "zip -q ../KINDS.zip CAT.ART SETUP.EXE OLD.TGZ && cp ../KINDS.zip ../DISK1.BIN",
        dir.path());
  const ProcessResult run = rescue({"/fn", "/r", "r.json", "KINDS.zip", "DISK1.BIN", "out"}, dir.path());
  EXPECT_EQ(run.exit_status, 0) << run.out << run.err;
  for (const char* folder : {"out/KINDS (PNG)", "out/DISK1 (PNG)"}) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : tree(dir.file(folder))) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"CAT.png", "OLD.TGZ/OLD.tar/TGZ.png"})) << folder;
  }
  const Bytes report = read_file(dir.file("r.json"));
  EXPECT_NE(std::string(report.begin(), report.end()).find("\"skipped\":1,\"left_out\":[]}"), std::string::npos);
}

TEST(RescueCli, AtATerminalAProgressLineAndCtrlCLeavesNoScratchFolder) {
  TempDir dir;
  many_folders(dir.path());
  std::vector<std::string> argv = {RESCUE_PATH, "/fn", "/j2"};
  for (int i = 1; i <= FOLDERS; ++i) argv.push_back("d" + std::to_string(i));
  argv.push_back("out");
  PtySession session(argv, dir.path());
  EXPECT_TRUE(session.wait_for(" of " + std::to_string(FOLDERS) + " disks, ", 60000)) << session.output();
  EXPECT_TRUE(session.wait_for("d1/: 20 pictures converted -> out/d1 (PNG)", 60000)) << session.output();
  session.interrupt();
  EXPECT_EQ(session.wait_exit(60000), 128 + SIGINT);
  EXPECT_EQ(run_shell("ls -A out | grep -c '^\\.pubcvt-rescue'", dir.path()).out, "0\n");
}
