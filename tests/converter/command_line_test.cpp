// Name rules, switches and the choice of output format.
#include <gtest/gtest.h>

#include <vector>

#include "converter/command_line.h"
#include "host/picture_files.h"

namespace {

// Builds an argument vector as main would receive it, with a program name put in front so that the
// given arguments start at index 1, and returns the job that parse_arguments fills. The switch
// tests go through this helper and compare the job's names, format and densities, while the name
// rules, the density parser and the format table are called directly. No picture is opened or
// converted here. Each call starts from a fresh job, so one case can't leak into the next, and a
// bad switch exits the process inside the call, so nothing is returned then.
ConversionJob parse(std::vector<const char*> args) {
  args.insert(args.begin(), "pubcvt");
  ConversionJob job;
  parse_arguments(static_cast<int>(args.size()), args.data(), job);
  return job;
}

// The extension is what follows the last dot of the last component, and "/", "\\" and ":" all end
// a component. So "A.B:C" has none, because its dot lies before the ":". Case is kept ("Z"), and
// "tiff" comes back as "tif", which lets both spellings find one format.
TEST(NameRules, Extension) {
  const struct {
    const char* name;
    const char* extension;
  } cases[] = {
      {"PIC", ""},   {"PIC.art", "art"}, {"OUT.tiff", "tif"}, {"PIC.", ""},   {"C:\\A.B\\PIC", ""},
      {"D:PIC", ""}, {"A.B:C", ""},      {"dir.x/PIC", ""},   {"X.Y.Z", "Z"}, {".art", "art"},
      {"", ""},      {"a/b.gif", "gif"},
  };
  for (const auto& c : cases) EXPECT_EQ(name_extension(c.name), c.extension) << c.name;
}

// The last extension is replaced, not added to: "A.B.C" becomes "A.B.wpg". Without one the new
// extension is appended, and a trailing dot is reused, so "OUT." gives "OUT.wpg" with a single
// dot.
TEST(NameRules, PutExtension) {
  const struct {
    const char* name;
    const char* result;
  } cases[] = {
      {"PIC", "PIC.wpg"},
      {"PIC.art", "PIC.wpg"},
      {"OUT.", "OUT.wpg"},
      {"X.Y:Z", "X.Y:Z.wpg"},
      {"A.B\\PIC", "A.B\\PIC.wpg"},
      {"a.b/c", "a.b/c.wpg"},
      {"", ".wpg"},
      {".art", ".wpg"},
      {"A.B.C", "A.B.wpg"},
      // A dot before a ":" starts no extension here either, as for name_extension.
      {"scan.2024-01-01T10:30", "scan.2024-01-01T10:30.wpg"},
      {"a.b:c.d", "a.b:c.wpg"},
  };
  for (const auto& c : cases) EXPECT_EQ(put_extension(c.name, "wpg"), c.result) << c.name;
}

TEST(NameRules, FilePart) {
  EXPECT_EQ(file_part("D:\\ART\\CAT.wpg"), "CAT.wpg");
  EXPECT_EQ(file_part("B:CAT.wpg"), "CAT.wpg");
  EXPECT_EQ(file_part("a/b/ABCDEFGHIJKLMNOP.wpg"), "ABCDEFGHIJKLMNOP.wpg");
  EXPECT_EQ(file_part("PIC.wpg"), "PIC.wpg");
}

// Leading white space is skipped, a sign must touch its digits, and reading stops at the first
// other character. The number then wraps to 16 signed bits: 40000 - 65536 = -25536, and 65537
// gives 1. 65536 wraps to 0, which counts as no density given.
TEST(Switches, DensityNumbers) {
  const struct {
    const char* text;
    int16_t value;
  } cases[] = {
      {"300", 300}, {"", 0},      {"abc", 0},        {"  \t+75x", 75},   {"-1", -1},
      {"65536", 0}, {"65537", 1}, {"40000", -25536}, {"\n\v\f\r12", 12}, {"- 5", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_density(c.text), c.value) << c.text;
}

// One command line with the names and format it must give; the names are written as typed, before
// the host's spelling is applied.
struct NamingCase {
  std::vector<const char*> args;
  const char* input;
  const char* output;
  OutputFormat format;
};

TEST(Switches, NamesAndFormats) {
  const NamingCase cases[] = {
      {{"PIC"}, "PIC.art", "PIC.wpg", FORMAT_WPG},
      {{"PIC", "OUT", "/ft"}, "PIC.art", "OUT.tif", FORMAT_TIFF},
      {{"PIC", "OUT.xyz", "/fg"}, "PIC.art", "OUT.gif", FORMAT_GIF},
      {{"PIC", "OUT.TIF"}, "PIC.art", "OUT.TIF", FORMAT_WPG},
      {{"PIC", "OUT.tif"}, "PIC.art", "OUT.tif", FORMAT_TIFF},
      {{"PIC", "OUT.tiff"}, "PIC.art", "OUT.tiff", FORMAT_TIFF},
      {{"PIC", "OUT.TIF", "/ft"}, "PIC.art", "OUT.tif", FORMAT_TIFF},
      {{"PIC", "scan.2024-01-01T10:30"}, "PIC.art", "scan.2024-01-01T10:30.wpg", FORMAT_WPG},
      // DOS names, as each host spells them (on Linux "\\" is "/").
      {{"PIC", "C:\\PICS\\"}, "PIC.art", "C:\\PICS\\PIC.wpg", FORMAT_WPG},
      {{"D:\\ART\\CAT.ART", "B:"}, "D:\\ART\\CAT.ART", "B:CAT.wpg", FORMAT_WPG},
      {{"D:\\ART\\CAT", "/fp"}, "D:\\ART\\CAT.art", "D:\\ART\\CAT.pcx", FORMAT_PCX},
      {{"PIC", "."}, "PIC.art", "./PIC.wpg", FORMAT_WPG},
      {{"PIC", ".."}, "PIC.art", "../PIC.wpg", FORMAT_WPG},
      {{"PIC", "OUT\\..", "/ft"}, "PIC.art", "OUT\\../PIC.tif", FORMAT_TIFF},
      {{"PIC", "OUT/."}, "PIC.art", "OUT/./PIC.wpg", FORMAT_WPG},
      {{"PIC", ".OUT"}, "PIC.art", ".OUT", FORMAT_WPG},  // a name whose extension is OUT
      // "--" ends the switches; a later "--" is a name.
      {{"--", "/data/PIC", "-v"}, "/data/PIC.art", "-v.wpg", FORMAT_WPG},
      {{"/ft", "--", "-x1"}, "-x1.art", "-x1.tif", FORMAT_TIFF},
      {{"--", "--"}, "--.art", "--.wpg", FORMAT_WPG},
      {{"PIC", "/ft", "/fw"}, "PIC.art", "PIC.wpg", FORMAT_WPG},
      {{"PIC", "OUT.gif", "/fw"}, "PIC.art", "OUT.gif", FORMAT_GIF},
      {{"PIC", "/fb"}, "PIC.art", "PIC.bit", FORMAT_BIT},
      {{"PIC", "/FR"}, "PIC.art", "PIC.rle", FORMAT_RLE},
      {{"PIC", "/fi"}, "PIC.art", "PIC.img", FORMAT_IMG},
      {{"PIC", "-fp"}, "PIC.art", "PIC.pcx", FORMAT_PCX},
      {{"PIC", "OUT.png"}, "PIC.art", "OUT.png", FORMAT_PNG},
      {{"PIC", "OUT.PNG"}, "PIC.art", "OUT.PNG", FORMAT_WPG},
      {{"PIC", "/fn"}, "PIC.art", "PIC.png", FORMAT_PNG},
      {{"PIC", "OUT.gif", "/fN"}, "PIC.art", "OUT.png", FORMAT_PNG},
      {{"PIC", "/ft", "/fn"}, "PIC.art", "PIC.png", FORMAT_PNG},
      {{"PIC", "/fn", "/ft"}, "PIC.art", "PIC.tif", FORMAT_TIFF},
      {{"PIC", "OUT.svg"}, "PIC.art", "OUT.svg", FORMAT_SVG},
      {{"PIC", "OUT.SVG"}, "PIC.art", "OUT.SVG", FORMAT_WPG},
      {{"PIC", "/fS"}, "PIC.art", "PIC.svg", FORMAT_SVG},
      {{"PIC", "OUT.png", "/fs"}, "PIC.art", "OUT.svg", FORMAT_SVG},
      {{"PIC", "/fc"}, "PIC.art", "PIC.svg", FORMAT_SVG_CURVES},
      {{"PIC", "OUT.svg", "/fC"}, "PIC.art", "OUT.svg", FORMAT_SVG_CURVES},
      {{"PIC", "/fc", "/fs"}, "PIC.art", "PIC.svg", FORMAT_SVG},
      {{"PIC", "/fs", "/fc"}, "PIC.art", "PIC.svg", FORMAT_SVG_CURVES},
      {{"PIC", "/fz", "/f"}, "PIC.art", "PIC.wpg", FORMAT_WPG},
      {{"PIC", "/ftiff"}, "PIC.art", "PIC.tif", FORMAT_TIFF},
      {{"PIC", "/x", "300"}, "PIC.art", "300.wpg", FORMAT_WPG},
      {{"PIC."}, "PIC..art", "PIC..wpg", FORMAT_WPG},
      {{"PIC", "OUT."}, "PIC.art", "OUT.wpg", FORMAT_WPG},
      {{"PIC", "OUT", "THIRD"}, "PIC.art", "OUT.wpg", FORMAT_WPG},
      {{""}, ".art", ".wpg", FORMAT_WPG},
      {{"PIC", "X.Y:Z", "/ft"}, "PIC.art", "X.Y:Z.tif", FORMAT_TIFF},
      {{"X.Y:Z"}, "X.Y:Z.art", "X.Y:Z.wpg", FORMAT_WPG},
      {{"/ft"}, "", ".tif", FORMAT_TIFF},
      {{"/v"}, "", "", FORMAT_WPG},
  };
  for (const NamingCase& c : cases) {
    ConversionJob job = parse(c.args);
    std::string line;
    for (const char* a : c.args) line += std::string(a) + " ";
    // The expected names go through host_file_name too, so one table holds on hosts that spell
    // folders differently.
    EXPECT_EQ(job.input_name, host_file_name(c.input)) << line;
    EXPECT_EQ(job.output_name, host_file_name(c.output)) << line;
    EXPECT_EQ(job.format, c.format) << line;
  }
}

TEST(Switches, DensitiesAndReverseVideo) {
  ConversionJob job = parse({"/Y300", "PIC"});
  EXPECT_EQ(job.given_x_density, 0);
  EXPECT_EQ(job.given_y_density, 300);
  // Reverse video is set, not toggled: /v followed by /vv leaves it on.
  job = parse({"PIC", "/x300", "/x0", "/v", "/vv"});
  EXPECT_EQ(job.given_x_density, 0);  // the later switch wins, 0 is "not given"
  EXPECT_TRUE(job.reverse_video);
  job = parse({"PIC", "/x150", "/y75"});
  EXPECT_EQ(job.given_x_density, 150);
  EXPECT_EQ(job.given_y_density, 75);
  EXPECT_FALSE(job.reverse_video);
}

TEST(Switches, NamesAreNeverCut) {
  // These strings must outlive the table below, which keeps only their c_str() pointers.
  const std::string long_name(70, 'A'), long_dir = std::string(60, 'd') + "/";
  const std::string long_tif = std::string(60, 'x') + ".tif";
  const struct {
    std::vector<const char*> args;
    std::string input, output;
    OutputFormat format;
  } cases[] = {
      {{long_name.c_str()}, long_name + ".art", long_name + ".wpg", FORMAT_WPG},
      {{"PIC", long_dir.c_str()}, "PIC.art", long_dir + "PIC.wpg", FORMAT_WPG},
      {{"christmas_tree_with_star", "out/"},
       "christmas_tree_with_star.art",
       "out/christmas_tree_with_star.wpg",
       FORMAT_WPG},
      {{"PIC", long_tif.c_str()}, "PIC.art", long_tif, FORMAT_TIFF},
      {{long_name.c_str(), long_dir.c_str(), "/fg"}, long_name + ".art", long_dir + long_name + ".gif", FORMAT_GIF},
  };
  for (const auto& c : cases) {
    ConversionJob job = parse(c.args);
    EXPECT_EQ(job.input_name, c.input);
    EXPECT_EQ(job.output_name, c.output);
    EXPECT_EQ(job.format, c.format) << c.output;
  }
}

TEST(Switches, UnknownSwitchEndsTheRun) {
  const struct {
    const char* arg;
    const char* message;
  } cases[] = {
      {"/q", "Error #100: Unknown switch: /q"},
      {"-", "Error #100: Unknown switch: -"},
      {"/PICS", "Error #100: Unknown switch: /PICS"},  // no such name at the root
  };
  // EXPECT_EXIT runs the parse in a child process, so its exit with status 1 doesn't end the test
  // program. The message is matched as a pattern against standard error.
  for (const auto& c : cases) {
    std::vector<const char*> args = {"PIC", c.arg};
    EXPECT_EXIT(parse(args), ::testing::ExitedWithCode(1), c.message) << c.arg;
  }
}

}  // namespace

// Each /f letter, in either case, names one format, and that format's
// entry is the one its code finds; a letter of none changes nothing.
TEST(FormatTable, LettersAndCodesFindTheirOwnEntry) {
  std::string letters;
  for (const FormatEntry& entry : output_formats()) {
    // Searching before appending makes a repeated letter show up as a duplicate.
    EXPECT_EQ(letters.find(entry.letter), std::string::npos) << entry.letter << " names two formats";
    letters += entry.letter;
    // Addresses are compared, so the lookups must return the table's own element, not an equal
    // copy.
    EXPECT_EQ(format_by_letter(entry.letter), &entry);
    // The shift turns 'W' into 'w' and relies on the table holding capital letters.
    EXPECT_EQ(format_by_letter(static_cast<char>(entry.letter - 'A' + 'a')), &entry);
    EXPECT_EQ(&format_entry(entry.format), &entry);
  }
  // Adding or moving a format changes this string, so it must be updated along with the table.
  EXPECT_EQ(letters, "WTBRIGPNSC");  // the help's order
  // '\0' is the letter that a bare "/f" yields.
  for (char none : {'\0', 'A', 'x', '1', '/'}) EXPECT_EQ(format_by_letter(none), nullptr) << none;
  // FORMAT_NONE falls back to the WPG entry, which makes WPG the default.
  EXPECT_EQ(format_entry(FORMAT_NONE).format, FORMAT_WPG);
  EXPECT_EQ(format_by_extension("svg")->format, FORMAT_SVG);  // the traced outlines are asked for by /fc alone
  EXPECT_EQ(format_by_extension("TIF"), nullptr);
}
