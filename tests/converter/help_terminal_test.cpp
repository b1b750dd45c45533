// The help pages at a terminal: two keys awaited, a cursor key counts as one.
#include <gtest/gtest.h>

#include <signal.h>

#include "tests/support/pty_session.h"
#include "tests/support/test_files.h"

namespace {

TEST(HelpAtATerminal, TwoKeysAndAnEscapeSequenceIsOne) {
  // Cursor down (CSI) and F1 as many terminals send it (SS3): each one key.
  for (const char* key : {"\x1b[B", "\x1bOP"}) {
    TempDir dir;
    PtySession session({PUBCVT_PATH}, dir.path());
    ASSERT_TRUE(session.wait_for("Press a key to get a little help...\r\n\r\n")) << session.output();
    ASSERT_TRUE(session.wait_reading_input()) << session.output();
    EXPECT_EQ(session.output().find("Usage:"), std::string::npos);  // still waiting
    session.send(key);
    ASSERT_TRUE(session.wait_for("Press a key to continue...\r\n\r\n")) << session.output();
    ASSERT_TRUE(session.wait_reading_input()) << session.output();
    EXPECT_EQ(session.output().find("PUBCVT is a translator"), std::string::npos) << key + 1;
    session.send("x");
    EXPECT_EQ(session.wait_exit(), 0);
    EXPECT_NE(session.output().find("PC Paintbrush is a registered trademark"), std::string::npos);
    EXPECT_EQ(session.output().find(key + 1), std::string::npos);  // nothing of the key echoed
  }
}

}  // namespace

namespace {

// --help at a terminal: both pages at once, no prompt and no key awaited.
TEST(HelpAtATerminal, HelpOptionDoesNotWait) {
  TempDir dir;
  PtySession session({PUBCVT_PATH, "--help"}, dir.path());
  EXPECT_EQ(session.wait_exit(), 0) << session.output();
  EXPECT_NE(session.output().find("PC Paintbrush is a registered trademark"), std::string::npos) << session.output();
  EXPECT_EQ(session.output().find("Press a key"), std::string::npos) << session.output();
}

TEST(HelpAtATerminal, HelpSentToAFileDoesNotWait) {
  TempDir dir;
  PtySession session({"/bin/sh", "-c", std::string("exec '") + PUBCVT_PATH + "' > help.txt"}, dir.path());
  EXPECT_EQ(session.wait_exit(3000), 0) << session.output();
  const Bytes help = read_file(dir.file("help.txt"));
  EXPECT_NE(std::string(help.begin(), help.end()).find("PC Paintbrush is a registered trademark"), std::string::npos);
}

// Every signal that ends the program, sent by another process (a typed
// Ctrl+C is a key here), gives the terminal its mode back first.
TEST(HelpAtATerminal, EndingSignalsGiveTheTerminalBack) {
  for (int signal_number : {SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGUSR1, SIGUSR2, SIGALRM, SIGRTMIN + 3}) {
    TempDir dir;
    PtySession session({PUBCVT_PATH}, dir.path());
    ASSERT_TRUE(session.wait_for("Press a key to get a little help...\r\n\r\n")) << session.output();
    ASSERT_TRUE(session.wait_reading_input()) << session.output();
    EXPECT_FALSE(session.terminal_is_cooked());  // waiting for a key in raw mode
    session.kill_with(signal_number);
    EXPECT_EQ(session.wait_exit(), 128 + signal_number);
    EXPECT_TRUE(session.terminal_is_cooked()) << signal_number;
  }
}

// A name's control bytes reach a terminal only as glyphs, on standard
// output (the summary) and on standard error (the error line).
TEST(NamesAtATerminal, ControlBytesAreShownAsGlyphs) {
  TempDir dir;
  const std::string evil = "evil\x1b]0;PWNED\x07\x9b";
  const std::string shown = "evil\xe2\x86\x90]0;PWNED\xe2\x80\xa2\xc2\xa2";
  PtySession missing({PUBCVT_PATH, evil}, dir.path());
  EXPECT_EQ(missing.wait_exit(), 1);
  EXPECT_NE(missing.output().find("Error #2: Can't use: " + shown + ".art\r\n"), std::string::npos) << missing.output();
  write_file(dir.file(evil + ".art"), art_file(8, 1, hex("FF 00")));
  PtySession converted({PUBCVT_PATH, evil}, dir.path());
  EXPECT_EQ(converted.wait_exit(), 0);
  EXPECT_NE(converted.output().find("ART file: " + shown + ".art to " + shown + ".wpg\r\n"), std::string::npos)
      << converted.output();
  EXPECT_EQ(converted.output().find('\x1b'), std::string::npos);
  EXPECT_TRUE(file_exists_at(dir.file(evil + ".wpg")));
}

// The Unicode format and direction controls, which reorder or hide what a
// line shows, reach a terminal as the glyphs of their bytes; other UTF-8
// goes as it is.
TEST(NamesAtATerminal, FormatControlsAreShownAsGlyphs) {
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {
      {"a\xe2\x80\xaegpj", "a\xce\x93\xc3\x87\xc2\xabgpj"},                // U+202E, right-to-left override
      {"b\xe2\x80\x8b", "b\xce\x93\xc3\x87\xc3\xaf"},                      // U+200B, zero width space
      {"c\xe2\x81\xa6", "c\xce\x93\xc3\xbc\xc2\xaa"},                      // U+2066, left-to-right isolate
      {"d\xef\xbb\xbf", "d\xe2\x88\xa9\xe2\x95\x97\xe2\x94\x90"},          // U+FEFF, zero width no-break space
      {"e\xd8\x9c", "e\xe2\x95\xaa\xc2\xa3"},                              // U+061C, Arabic letter mark
      {"\xc3\xa9t\xc3\xa9\xe2\x80\x90", "\xc3\xa9t\xc3\xa9\xe2\x80\x90"},  // letters and a hyphen stay
  };
  for (const auto& c : cases) {
    TempDir dir;
    PtySession missing({PUBCVT_PATH, c.name}, dir.path());
    EXPECT_EQ(missing.wait_exit(), 1);
    EXPECT_NE(missing.output().find(std::string("Error #2: Can't use: ") + c.shown + ".art\r\n"), std::string::npos)
        << missing.output();
  }
}

}  // namespace
