// The help pages at a terminal: two keys awaited, a cursor key counts as one.
#include <gtest/gtest.h>

#include <unistd.h>

#include "tests/support/pty_session.h"
#include "tests/support/test_files.h"

namespace {

TEST(HelpAtATerminal, TwoKeysAndACursorKeyIsOne) {
  TempDir dir;
  PtySession session({PUBCVT_PATH}, dir.path());
  ASSERT_TRUE(session.wait_for("Press a key to get a little help...\r\n\r\n")) << session.output();
  usleep(100000);
  EXPECT_EQ(session.output().find("Usage:"), std::string::npos);  // still waiting
  session.send("\x1b[B");  // cursor down: three bytes, one key
  ASSERT_TRUE(session.wait_for("Press a key to continue...\r\n\r\n")) << session.output();
  usleep(100000);
  EXPECT_EQ(session.output().find("PUBCVT is a translator"), std::string::npos);
  session.send("x");
  EXPECT_EQ(session.wait_exit(), 0);
  EXPECT_NE(session.output().find("PC Paintbrush is a registered trademark"), std::string::npos);
  EXPECT_EQ(session.output().find("[B"), std::string::npos);  // nothing of the key echoed
}

}  // namespace
