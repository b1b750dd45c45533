// The help pages at a terminal: two keys awaited, a cursor key counts as one.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include "tests/support/pty_session.h"
#include "tests/support/test_files.h"

namespace {

TEST(HelpAtATerminal, TwoKeysAndAnEscapeSequenceIsOne) {
  // Cursor down (CSI) and F1 as many terminals send it (SS3): each one key.
  for (const char* key : {"\x1b[B", "\x1bOP"}) {
    TempDir dir;
    PtySession session({PUBCVT_PATH}, dir.path());
    ASSERT_TRUE(session.wait_for("Press a key to get a little help...\r\n\r\n")) << session.output();
    usleep(100000);
    EXPECT_EQ(session.output().find("Usage:"), std::string::npos);  // still waiting
    session.send(key);
    ASSERT_TRUE(session.wait_for("Press a key to continue...\r\n\r\n")) << session.output();
    usleep(100000);
    EXPECT_EQ(session.output().find("PUBCVT is a translator"), std::string::npos) << key + 1;
    session.send("x");
    EXPECT_EQ(session.wait_exit(), 0);
    EXPECT_NE(session.output().find("PC Paintbrush is a registered trademark"), std::string::npos);
    EXPECT_EQ(session.output().find(key + 1), std::string::npos);  // nothing of the key echoed
  }
}

}  // namespace

namespace {

TEST(HelpAtATerminal, HelpSentToAFileDoesNotWait) {
  TempDir dir;
  PtySession session({"/bin/sh", "-c", std::string("exec '") + PUBCVT_PATH + "' > help.txt"}, dir.path());
  EXPECT_EQ(session.wait_exit(3000), 0) << session.output();
  const Bytes help = read_file(dir.file("help.txt"));
  EXPECT_NE(std::string(help.begin(), help.end()).find("PC Paintbrush is a registered trademark"), std::string::npos);
}

TEST(HelpAtATerminal, EndingSignalsGiveTheTerminalBack) {
  for (int signal_number : {SIGTERM, SIGHUP, SIGQUIT}) {
    TempDir dir;
    PtySession session({PUBCVT_PATH}, dir.path());
    ASSERT_TRUE(session.wait_for("Press a key to get a little help...\r\n\r\n")) << session.output();
    usleep(100000);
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

}  // namespace
