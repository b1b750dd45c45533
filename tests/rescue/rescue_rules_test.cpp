// The rules of a rescue as tables: what each member is, which are unpacked
// or refused, 7-Zip's listing and its words, the names given, and the lines
// of NOT CONVERTED.txt.
#include <gtest/gtest.h>

#include "rescue/archive_listing.h"
#include "rescue/drop_plan.h"
#include "rescue/member_rules.h"
#include "rescue/not_converted.h"
#include "rescue/output_names.h"
#include "rescue/picture_sentences.h"
#include "tests/support/test_files.h"

// The last extension of the last path part decides, in either case: CAT.ART.BAK is known by BAK
// and so is Other, and in a.b/FILE the dot belongs to the folder, which leaves FILE with no
// extension at all.
TEST(RescueRules, MembersAreKnownByTheirNames) {
  const struct {
    const char* name;
    MemberKind kind;
  } cases[] = {
      {"CAT.ART", MemberKind::Picture}, {"cat.art", MemberKind::Picture},   {"A.SDR", MemberKind::Library},
      {"a.shp", MemberKind::Library},   {"D.ZIP", MemberKind::Archive},     {"d.lha", MemberKind::Archive},
      {"F.IMA", MemberKind::Archive},   {"s.exe", MemberKind::Archive},     {"x.7z", MemberKind::Archive},
      {"OLD.TAR", MemberKind::Archive}, {"P.GZ", MemberKind::Archive},      {"x.rar", MemberKind::Archive},
      {"README", MemberKind::Other},    {"CAT.ART.BAK", MemberKind::Other}, {"a.b/FILE", MemberKind::Other},
      {"CD.ISO", MemberKind::Archive},  {"disk.tgz", MemberKind::Archive},  {"A.DSK", MemberKind::Archive},
  };
  for (const auto& c : cases) EXPECT_EQ(member_kind(c.name), c.kind) << c.name;
  // A file compressed on its own holds one member named after it.
  EXPECT_EQ(member_kind_in("disk", true), MemberKind::Archive);
  // The flag changes the answer just for a name that tells nothing: "disk" becomes an Archive with
  // it and stays Other without it, while CAT.ART and A.SHP keep the kind their extensions give.
  EXPECT_EQ(member_kind_in("CAT.ART", true), MemberKind::Picture);
  EXPECT_EQ(member_kind_in("disk", false), MemberKind::Other);
  EXPECT_TRUE(is_compressed_file("gzip"));
  EXPECT_FALSE(is_compressed_file("zip"));
  // 7-Zip can also list the inside of a Windows program, which it calls type PE, so a listing that
  // succeeds is not enough to treat a file as a disk; its type must be one of the accepted ones.
  EXPECT_TRUE(is_disk_type("FAT"));
  EXPECT_FALSE(is_disk_type("PE"));
  EXPECT_EQ(member_kind_in("A.SHP", true), MemberKind::Library);
  EXPECT_TRUE(is_disk_type("tar") && is_disk_type("Iso") && is_disk_type("gzip"));
}

// A file of no telling name is an archive or disk image by its first bytes.
TEST(RescueRules, ArchivesAreKnownByTheirFirstBytes) {
  // Gives a head of `length` zero bytes with a signature at `offset`. The length is part of each
  // case, since the check must not look past it, and head.at throws if a case puts its signature
  // outside the head.
  auto at = [](size_t offset, const std::string& bytes, size_t length) {
    Bytes head(length, 0);
    for (size_t i = 0; i < bytes.size(); ++i) head.at(offset + i) = static_cast<uint8_t>(bytes[i]);
    return head;
  };
  // A boot sector is known by two marks together: 55 AA at offset 510 and a jump instruction (EB)
  // at the start. no_jump keeps the first mark and loses the second, and must then be turned down.
  Bytes boot = at(510, "\x55\xaa", 512);
  boot[0] = 0xeb;
  Bytes no_jump = boot;
  no_jump[0] = 0x00;
  // The signatures lie at different depths: tar's at 257, and the CD image's at 32769, which needs
  // a head of at least 32774 bytes. The refused cases are an ART header of 8 by 1 pixels, which
  // must stay a picture, and two signatures cut one byte short.
  const struct {
    Bytes head;
    bool archive;
  } cases[] = {
      {at(0, "PK\x03\x04", 30), true},
      {at(0, "7z\xbc\xaf\x27\x1c", 32), true},
      {at(2, "-lh5-", 22), true},
      {at(257, "ustar", 512), true},
      {at(32769, "CD001", ARCHIVE_HEAD_BYTES), true},
      {at(0, "\x1f\x8b", 10), true},
      {boot, true},
      {no_jump, false},
      {hex("00 00 08 00 00 00 01 00"), false},
      {at(0, "PK\x03", 3), false},
      {at(32769, "CD00", 32773), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(is_archive_head(c.head.data(), c.head.size()), c.archive)
        << to_hex(Bytes(c.head.begin(), c.head.begin() + 16));
}

TEST(RescueRules, MacResourceFilesAreSkipped) {
  // A folder named exactly __MACOSX counts at any depth, and so does a file name that begins with
  // "._". The same two characters inside a name, as in a._b.ART, mean nothing.
  const struct {
    const char* path;
    bool mac;
  } cases[] = {{"__MACOSX/._CAT.ART", true}, {"disk/__MACOSX/x.ART", true}, {"._CAT.ART", true},
               {"sub/._CAT.ART", true},      {"MACOSX/CAT.ART", false},     {"a._b.ART", false}};
  for (const auto& c : cases) EXPECT_EQ(is_mac_resource(c.path), c.mac) << c.path;
}

TEST(RescueRules, MembersAreChosenWithinTheBounds) {
  // The fields are index, path, size, encrypted, has_crc, crc and, where given, link. Together the
  // rows reach each outcome: wanted, counted as skipped, passed over without a count, and refused
  // with a reason.
  std::vector<ListedMember> files = {
      {0, "CAT.ART", 100, false, false, 0},           {1, "README.TXT", 5, false, false, 0},
      {2, "__MACOSX/._CAT.ART", 82, false, false, 0}, {3, "SECRET.ART", 10, true, false, 0},
      {4, "LINK.ART", 10, true, false, 0, true},  // a link first, whatever else it is
      {5, "BOMB.ART", 100000000, false, false, 0},    {6, "NEST.ZIP", 10, false, false, 0},
      {7, "NOSIZE.ART", 0, false, false, 0},
  };
  // Wanted are CAT.ART, NEST.ZIP and NOSIZE.ART, in listing order. README.TXT is the one skipped
  // file; the Mac's file is left out of that count. The refusals keep the listing's order too, so
  // the indexes below follow SECRET, LINK and BOMB.
  MemberChoice choice = choose_members(files, 1, false, 0, "the disk");
  ASSERT_EQ(choice.wanted.size(), 3u);
  EXPECT_EQ(choice.wanted[2].limit, MEMBER_LIMIT);  // a size not given is bounded all the same
  EXPECT_EQ(choice.skipped, 1);
  ASSERT_EQ(choice.refused.size(), 3u);
  EXPECT_EQ(choice.refused[0].reason, "is encrypted");
  EXPECT_EQ(choice.refused[1].reason, "is a link (a name for another file), not a file: left out");
  EXPECT_EQ(choice.refused[2].reason, "is larger than 64 MB");

  // The same list at the deepest level: NEST.ZIP, wanted at depth 1, is now refused. It comes
  // after BOMB.ART in the list, which makes it the last refusal.
  choice = choose_members(files, DEEPEST, false, 0, "the disk");
  EXPECT_EQ(choice.refused.back().reason, "is an archive inside 3 others: not opened");
  // At 63,000,000 bytes the member is under the 64 MB bound for one file, so the bound for the
  // whole disk is what refuses it: with DISK_LIMIT - 62,000,000 already used, it would end
  // 1,000,000 bytes past the limit.
  choice = choose_members({{0, "A.ART", 63000000, false, false, 0}}, 1, false, DISK_LIMIT - 62000000, "the disk");
  ASSERT_EQ(choice.refused.size(), 1u);
  EXPECT_EQ(choice.refused[0].reason, "would take the disk past 1 GB of unpacked files");

  // This link is not encrypted, so being a link is enough by itself to be refused. The other
  // member, "disk", has no telling name and is wanted because the third argument says it comes out
  // of a file compressed on its own.
  ListedMember link{0, "LINK.ART", 10, false, false, 0};
  link.link = true;
  choice = choose_members({link, {1, "disk", 10, false, false, 0}}, 1, true, 0, "the page");
  ASSERT_EQ(choice.refused.size(), 1u);
  EXPECT_EQ(choice.refused[0].reason, "is a link (a name for another file), not a file: left out");
  ASSERT_EQ(choice.wanted.size(), 1u);
  EXPECT_EQ(choice.wanted[0].path, "disk");
}

TEST(RescueRules, SevenZipsWordsBecomeSentences) {
  // Known words of 7-Zip become a plain sentence; words with no sentence of their own are quoted
  // whole, as in the last case, so that the reason is not lost. The second argument is the program
  // name used within a sentence.
  const struct {
    const char* said;
    const char* sentence;
  } cases[] = {
      {"CRC Failed", "is damaged (its checksum does not match)"},
      {"Data Error", "is damaged (its data cannot be unpacked)"},
      {"Wrong password", "is encrypted"},
      {"Unsupported Method", "uses a compression pubcvt-rescue cannot read"},
      {"Unexpected end of data", "is cut short (the archive ends inside it)"},
      {"Dangerous link path was ignored", "could not be unpacked (7-Zip: Dangerous link path was ignored)"},
  };
  for (const auto& c : cases) EXPECT_EQ(member_problem(c.said, "pubcvt-rescue"), c.sentence) << c.said;
}

// An archive 7-Zip gave no list of files for: a program or a text found in
// a disk is one of its other files; a known type is damaged.
TEST(RescueRules, ArchivesWithNoListAreNamedByWhat7ZipKnew) {
  // The fields are encrypted, the type 7-Zip named, the problems it listed and its closing error.
  // A known type outweighs the error: "Is not archive" for a zip means damage, while the same
  // words with no type mean that it is no archive. Several problems are joined with commas.
  const struct {
    UnlistedArchive archive;
    bool none;
    const char* sentence;
  } cases[] = {
      {{false, "ELF", {}, ""}, true, "is not an archive or disk image pubcvt-rescue can read"},
      {{false, "", {}, "Is not archive"},
       true,
       "is not an archive or disk image pubcvt-rescue can read (7-Zip: Is not archive)"},
      {{false, "zip", {}, "Is not archive"}, false, "is damaged: its list of files cannot be read"},
      {{false, "7z", {"Headers Error", "Unexpected end of archive"}, ""},
       false,
       "is damaged: its list of files cannot be read (7-Zip: Headers Error, Unexpected end of archive)"},
      {{true, "7z", {}, ""},
       false,
       "is encrypted, its list of files too: nothing in it can be read without its password"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_no_archive(c.archive), c.none) << c.sentence;
    EXPECT_EQ(unlisted_sentence(c.archive, "pubcvt-rescue"), c.sentence);
  }
}

TEST(RescueRules, TheListingGivesFilesTheirSizesAndChecksums) {
  // One listing with each part the parser must tell apart: the archive's own block after "--",
  // whose Path is no member; problem lines under ERRORS: up to a blank line; and, after the long
  // rule, one block for each member, ended by a blank line.
  const std::string text =
      "7-Zip 26.02\n\nListing archive: d.zip\n\n--\nPath = d.zip\nType = zip\nERRORS:\nHeaders Error\n\n"
      "----------\nPath = SUB\nFolder = +\nSize = 0\n\nPath = SUB/DOG.ART\nFolder = -\nSize = 1234\n"
      "Encrypted = -\nCRC = 0A0B0C0D\n\nPath = SECRET.ART\nSize = 7\nEncrypted = +\nCRC = \n\n";
  const ArchiveListing listing = parse_archive_listing(text);
  EXPECT_EQ(listing.type, "zip");
  EXPECT_EQ(listing.problems, std::vector<std::string>{"Headers Error"});
  // SUB is listed too but has Folder = +, so two files remain. SECRET.ART has no Folder line and
  // still counts as a file.
  ASSERT_EQ(listing.files.size(), 2u);
  EXPECT_EQ(listing.files[0].path, "SUB/DOG.ART");
  EXPECT_EQ(listing.files[0].size, 1234u);
  EXPECT_TRUE(listing.files[0].has_crc);
  EXPECT_EQ(listing.files[0].crc, 0x0A0B0C0Du);
  EXPECT_TRUE(listing.files[1].encrypted);
  // An empty CRC field must be told apart from a checksum of zero, which a file may really have;
  // has_crc carries that difference.
  EXPECT_FALSE(listing.files[1].has_crc);
}

// A link is known by its Unix mode or by the link 7-Zip names for it.
TEST(RescueRules, TheListingKnowsLinks) {
  // A mode counts when it stands alone or after one word of attributes, starts with "l" and is
  // well formed: a second word before it, or a "z" among its letters, makes it no link. A link
  // field counts when it has a value, so an empty Symbolic Link does not.
  const struct {
    const char* fields;
    bool link;
  } cases[] = {
      {"Attributes = A_ -rwxrwxrwx\n", false},
      {"Attributes = A_ lrwxrwxrwx\n", true},
      {"Attributes = lrwxr-xr-x\n", true},
      {"Attributes = A_ B lrwxrwxrwx\n", false},
      {"Attributes = A_ lrwxrwxrwz\n", false},
      {"Symbolic Link = /etc/passwd\n", true},
      {"Hard Link = CAT.ART\nAttributes = A\n", true},
      {"Symbolic Link = \n", false},
  };
  for (const auto& c : cases) {
    // Each case's fields end in a line break, and the one added here makes the blank line that
    // closes the member's block.
    const ArchiveListing listing = parse_archive_listing("--\nPath = l.zip\nType = zip\n\n----------\nPath = L.ART\n" +
                                                         std::string(c.fields) + "\n");
    ASSERT_EQ(listing.files.size(), 1u) << c.fields;
    EXPECT_EQ(listing.files[0].link, c.link) << c.fields;
  }
}

TEST(RescueRules, UnpackedPathsClimbNowhere) {
  // Parts that are "..", "." or empty are dropped, not resolved: a/../b.ART becomes a/b.ART, not
  // b.ART. A path made of nothing else comes out empty, leaving no file name.
  const struct {
    const char* listed;
    const char* unpacked;
  } cases[] = {{"../../x.ART", "x.ART"}, {"/root.ART", "root.ART"}, {"a/../b.ART", "a/b.ART"},
               {"./c.ART", "c.ART"},     {"a//d.ART", "a/d.ART"},   {"..", ""}};
  for (const auto& c : cases) EXPECT_EQ(unpacked_path(c.listed), c.unpacked) << c.listed;
  // The number goes before the extension of the last path part. In a.b/NOEXT the dot is the
  // folder's, so the number is added at the end.
  EXPECT_EQ(renamed_path("TWIN.ART", 1), "TWIN_1.ART");
  EXPECT_EQ(renamed_path("a.b/NOEXT", 2), "a.b/NOEXT_2");
}

TEST(RescueRules, OutputNamesAreSafeAndUnique) {
  // Backslashes separate folders as slashes do, a leading drive letter goes, and each part is then
  // made safe by itself, so dots.. and CON change separately. In the last case 308 characters are
  // too many: the outermost folder is dropped, which leaves 207, and the file name stays whole.
  const struct {
    std::string path;
    std::string safe;
  } cases[] = {{"../../x.png", "x.png"},
               {"C:../drive.png", "drive.png"},
               {"..\\..\\back.png", "back.png"},
               {"/root.png", "root.png"},
               {"\\\\server\\share.png", "server/share.png"},
               {"a\x01"
                "b.png",
                "a_b.png"},
               {"disk1/sub/LOGO.png", "disk1/sub/LOGO.png"},
               {"ab:c/what?.png", "ab_c/what_.png"},
               {"dots../CON.png", "dots__/_CON.png"},
               {std::string(100, 'd') + "/" + std::string(100, 'e') + "/" + std::string(100, 'f') + "/x.png",
                std::string(100, 'e') + "/" + std::string(100, 'f') + "/x.png"}};
  for (const auto& c : cases) EXPECT_EQ(safe_output_path(c.path), c.safe) << c.path;
  // The set carries the names given so far from one call to the next, so the order of the calls
  // decides which file keeps its plain name.
  std::set<std::string> taken;
  const char* given[] = {"ROSE.png",
                         "rose.PNG",
                         "ROSE.png",
                         "sub.d/NOEXT",
                         "sub.d/noext",
                         ".png",
                         ".png",
                         "\xc3\x89T\xc3\x89.png",
                         "\xc3\xa9t\xc3\xa9.png",
                         "\xce\xa3.png",
                         "\xcf\x83.png"};
  // Names that differ just in case collide, letters outside ASCII included. The third ROSE.png
  // gets (3) because "rose (2).PNG" already holds ROSE (2).png in another case. The number goes
  // before the extension, but .png is all name and no extension, hence ".png (2)".
  const char* unique[] = {"ROSE.png",     "rose (2).PNG",          "ROSE (3).png",
                          "sub.d/NOEXT",  "sub.d/noext (2)",       ".png",
                          ".png (2)",     "\xc3\x89T\xc3\x89.png", "\xc3\xa9t\xc3\xa9 (2).png",
                          "\xce\xa3.png", "\xcf\x83 (2).png"};
  for (size_t i = 0; i < sizeof given / sizeof given[0]; ++i) EXPECT_EQ(unique_output_path(given[i], taken), unique[i]);
  // An output folder is named after the outermost input: what follows the first slash is dropped,
  // then the extension. A folder's closing slash therefore does no harm.
  EXPECT_EQ(drop_name("DISK1.zip/A.ZIP"), "DISK1");
  EXPECT_EQ(drop_name("DISK1/"), "DISK1");
  EXPECT_EQ(drop_folder_name("DISK1", FORMAT_TIFF), "DISK1 (TIFF)");
  EXPECT_EQ(shown_output_name("NOEXT", FORMAT_PNG), "NOEXT.png");
  // For showing, a control character becomes a bullet (U+2022), not the underscore used in names
  // that are written to disk.
  EXPECT_EQ(shown_output_name("bell\x07.ART", FORMAT_WPG), "bell\xe2\x80\xa2.wpg");
}

// The name pubcvt reads a picture under, which an SVG's title is made of.
TEST(RescueRules, ProgramInputNamesAreThePicturesOwnWherePlain) {
  // A name is kept where it can be and gets .art if it has no extension, which turns ".." into
  // "...art". A backslash or a control character, DEL and the two-byte C1 ones included, gives
  // IN.art instead. So does OUT in either case, compared as a whole: OUTLINE.ART is kept.
  const struct {
    const char* name;
    const char* input;
  } cases[] = {
      {"CAT.ART", "CAT.ART"},
      {"NOEXT", "NOEXT.art"},
      {"-v.art", "-v.art"},
      {"caf\xc3\xa9.art", "caf\xc3\xa9.art"},
      {"a\\b.ART", "IN.art"},
      {"bell\x07.ART", "IN.art"},
      {"c1\xc2\x85.ART", "IN.art"},
      {"del\x7f.ART", "IN.art"},
      {"..", "...art"},
      {"OUT.ART", "IN.art"},
      {"out.art", "IN.art"},
      {"OUTLINE.ART", "OUTLINE.ART"},
  };
  for (const auto& c : cases) EXPECT_EQ(program_input_name(c.name), c.input) << c.name;
}

TEST(RescueRules, FileNamesAreOnesWindowsCanWrite) {
  // Each forbidden character becomes one underscore, as does each dot or space at the end, so
  // "end. ." gives three. Device names are judged without their extension and get an underscore in
  // front; COM10 and CONSOLE are none. The limit is 120 characters: a short extension survives
  // (116 + 4), while a long one is cut off with the rest.
  const struct {
    std::string name;
    std::string safe;
  } cases[] = {
      {"PLAIN.png", "PLAIN.png"},
      {"a<b>c:d\"e|f?g*h.png", "a_b_c_d_e_f_g_h.png"},
      {"end. .", "end___"},
      {"nul.txt", "_nul.txt"},
      {"COM1", "_COM1"},
      {"lpt\xc2\xb9.png", "_lpt\xc2\xb9.png"},
      {"COM10.png", "COM10.png"},
      {"CONSOLE.png", "CONSOLE.png"},
      {"tab\there", "tab_here"},
      {std::string(130, 'a') + ".png", std::string(116, 'a') + ".png"},
      {std::string(130, 'a') + ".toolongextension", std::string(120, 'a')},
      // Characters, not bytes, are counted: 130 two-byte letters keep 120.
      {[] {
         // Built in a loop because std::string's count constructor repeats a single byte, and this
         // letter takes two in UTF-8.
         std::string e;
         for (int i = 0; i < 130; ++i) e += "\xc3\xa9";
         return e;
       }(),
       [] {
         std::string e;
         for (int i = 0; i < 120; ++i) e += "\xc3\xa9";
         return e;
       }()},
  };
  for (const auto& c : cases) EXPECT_EQ(safe_file_name(c.name), c.safe) << c.name;
}

TEST(RescueRules, PlainSentencesSayWhatTheFileIs) {
  // The order of the checks shows here. "hello" is shorter than a header yet is called a text
  // file, and a width of 0 is told before any missing rows. Rows are padded to an even number of
  // bytes: 8 pixels take 2, so 4 bytes after the header make 2 of 3 rows, and 2 bytes complete a
  // picture of one row.
  const struct {
    Bytes bytes;
    const char* sentence;
  } cases[] = {
      {{}, "X.ART is empty (0 bytes)"},
      {Bytes{'h', 'e', 'l', 'l', 'o'}, "X.ART is a text file, not a First Publisher ART picture"},
      {hex("89 50 4E 47 0D 0A 1A 0A 00"), "X.ART is a PNG picture, not a First Publisher ART picture"},
      {hex("00 00 01 80"), "X.ART is shorter than an ART picture's 8-byte header (4 bytes)"},
      {hex("01 00 08 00 00 00 01 00 FF"), "X.ART does not start as a First Publisher ART picture does"},
      {hex("00 00 00 00 00 00 05 00"), "the header says the picture is 0 pixels wide"},
      {hex("00 00 08 00 00 00 00 00"), "the header says the picture is 0 rows tall"},
      {hex("00 00 08 00 00 00 03 00 FF 00 FF 00"), "the file ends inside the picture: 2 of its 3 rows are there"},
      {hex("00 00 08 00 00 00 01 00 FF 00"), ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(plain_sentence("X.ART", c.bytes.data(), c.bytes.size(), c.bytes.size()), c.sentence);
  // The plain sentence comes first and pubcvt's own message after it, without its line break. With
  // no plain sentence a general one takes its place, and with no message the "pubcvt said" part is
  // left out.
  const LeftOut left =
      picture_left_out("SUB/X.ART", "X.ART", "Error #200: Not an FP ART file: X.ART\n", "X.ART is a text file");
  EXPECT_EQ(not_converted_line(left),
            "SUB/X.ART: X.ART is a text file; pubcvt said: Error #200: Not an FP ART file: X.ART");
  EXPECT_EQ(picture_left_out("Y.ART", "Y.ART", "Error #102: Can't write PNG image: Y.png\n", "").why,
            "pubcvt could not convert Y.ART; pubcvt said: Error #102: Can't write PNG image: Y.png");
  EXPECT_EQ(picture_left_out("Z.ART", "Z.ART", "", "").why, "pubcvt could not convert Z.ART");
  // Lines end in CR LF, the last one too.
  EXPECT_EQ(not_converted_text({{"A", "a"}, {"B", "b"}}), "A: a\r\nB: b\r\n");
}

TEST(RescueRules, LibraryHalvesAreKnownByFolderAndNameInAnyCase) {
  // The key is folder and base in lower case without the extension, so the first two cases, which
  // differ in case and in extension, meet under one key. The base keeps its own spelling for use
  // in names. is_names_file tells the .SDR half from the .SHP half.
  const struct {
    const char* folder;
    const char* name;
    const char* base;
    bool names;
    const char* key;
  } cases[] = {
      {"disk/LIB/", "SAMPLE.SDR", "SAMPLE", true, "disk/lib/sample"},
      {"DISK/lib/", "sample.shp", "sample", false, "disk/lib/sample"},
      {"", "\xc3\x89T\xc3\x89.Sdr", "\xc3\x89T\xc3\x89", true, "\xc3\xa9t\xc3\xa9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(library_base(c.name), c.base) << c.name;
    EXPECT_EQ(is_names_file(c.name), c.names) << c.name;
    EXPECT_EQ(library_key(c.folder, c.name), c.key) << c.name;
  }
}

TEST(RescueRules, LibrariesPairWithinAFolderAndWaitNamedOtherwise) {
  DropPlan plan;
  const ArchiveToOpen disk{"DISK.zip", "", "DISK.zip", "", 1};
  // The refused members and the count of skipped files, here 2, are handed over with the unpacked
  // ones, so one call records all that came of this archive.
  take_members(plan, disk,
               {{"lib/SAMPLE.sdr", "s1"},
                {"lib/sample.SHP", "s2"},
                {"a/HALF.SDR", "s3"},
                {"b/HALF.SHP", "s4"},
                {"NEST.ZIP", "s5"},
                {"CAT.ART", "s6"}},
               {{"BIG.ART", "is larger than 64 MB"}, {"DEEP.ZIP", "is encrypted"}}, 2);
  // A half cannot be known to be alone until everything has been taken, so this comes after the
  // last members and before the lists are read.
  close_halves(plan);
  ASSERT_EQ(plan.libraries.size(), 1u);
  EXPECT_EQ(plan.libraries[0].base, "SAMPLE");
  EXPECT_EQ(plan.libraries[0].folder, "lib/");
  EXPECT_EQ(plan.libraries[0].shapes_source, "s2");
  ASSERT_EQ(plan.archives.size(), 1u);
  // The label holds the whole way from the input, but the folder leaves out the disk's own name.
  // The depth goes up by one from the disk's 1, which is what the nesting bound is measured
  // against.
  EXPECT_EQ(plan.archives[0].label, "DISK.zip/NEST.ZIP");
  EXPECT_EQ(plan.archives[0].folder, "NEST.ZIP/");
  EXPECT_EQ(plan.archives[0].depth, 2);
  EXPECT_EQ(plan.pictures.size(), 1u);
  EXPECT_EQ(plan.skipped, 2);
  std::vector<std::string> lines;
  for (const std::vector<LeftOut>* list : {&plan.pictures_left, &plan.others_left})
    for (const LeftOut& left : *list) lines.push_back(not_converted_line(left));
  // A refused member gets "(left in its archive)" after its reason; a lone half, which was
  // unpacked, does not. Its line names the missing partner with its folder, since the HALF files
  // of a/ and b/ must not be paired.
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                "BIG.ART: is larger than 64 MB (left in its archive)", "DEEP.ZIP: is encrypted (left in its archive)",
                "a/HALF.SDR: a/HALF.SHP, the library's other file, is not there: its icons are not written",
                "b/HALF.SHP: b/HALF.SDR, the library's other file, is not there: its icons are not written"}));
  // Single files pair whatever folders they came from, as files dropped together.
  DropPlan singles;
  // The empty folder field gives both halves the same key although their sources lie in one/ and
  // two/, and they pair as soon as the second is taken. NOEXT, given by itself, is taken as a
  // picture, whereas a member of a disk with such a name would be Other.
  take_single_file(singles, {"HALF.SDR", "", "one/HALF.SDR"});
  take_single_file(singles, {"half.shp", "", "two/half.shp"});
  take_single_file(singles, {"NOEXT", "", "NOEXT"});
  EXPECT_EQ(singles.libraries.size(), 1u);
  EXPECT_EQ(singles.pictures.size(), 1u);
}
