// The extractor at a terminal: colours, clearing, echo, key waits, Ctrl+C.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <memory>

#include "tests/support/icon_library.h"
#include "tests/support/pty_session.h"
#include "tests/support/test_files.h"

namespace {

// Each colour begins with 0, which clears earlier attributes, then sets a bright foreground (96
// cyan, 93 yellow, 91 red) on a blue background, 44. RESET is four bytes long, and the tests that
// compare the last four bytes of the output rely on that.
const char CYAN[] = "\x1b[0;96;44m";
const char YELLOW[] = "\x1b[0;93;44m";
const char RED[] = "\x1b[0;91;44m";
const char RESET[] = "\x1b[0m";

class IcopikTerminal : public ::testing::Test {
 protected:
  TempDir drive;
  void SetUp() override {
    mkdir(drive.file("PM").c_str(), 0755);
    write_library(drive.file("PM"), "ANIMALS", {"CAT", "DOG"});
  }
  // The caller's settings come first in the environment list and the drive root is appended, so a
  // test passes only what is special to it.
  std::unique_ptr<PtySession> start(const std::vector<std::string>& args, std::vector<std::string> env = {}) {
    std::vector<std::string> argv = {ICOPIK_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    env.push_back("ICOPIK_DRIVE_C=" + drive.path());
    return std::make_unique<PtySession>(argv, drive.path(), env);
  }
};

TEST_F(IcopikTerminal, ColoursAndEcho) {
  auto session = start({"animals"});
  ASSERT_TRUE(session->wait_for("WHICH ICON NUMBER? ")) << session->output();
  // The Enter key sends a carriage return. The terminal's line discipline turns it into the line
  // feed that ends the answer, and echoes it as the \r\n expected below.
  session->send("2\r");
  EXPECT_EQ(session->wait_exit(), 0);
  const std::string& out = session->output();
  // Position 0 means that nothing, not even a screen clear, comes before the first colour.
  EXPECT_EQ(out.find(std::string(CYAN) + "PrintMaster Icon files"), 0u) << out;
  EXPECT_NE(out.find(std::string(YELLOW) + "  1 CAT"), std::string::npos) << out;
  EXPECT_NE(out.find("WHICH ICON NUMBER? 2\r\n"), std::string::npos) << out;  // the terminal's echo
  EXPECT_NE(out.find(std::string(RED) + "Writing ICOPIK.sdr"), std::string::npos) << out;
  EXPECT_EQ(out.substr(out.size() - 4), RESET);
  // Only the fatal and break endings wait for a key; a completed copy returns at once.
  EXPECT_EQ(out.find("Hit any key"), std::string::npos);
}

// NO_COLOR turns the colours off, and only them: the screen is still
// cleared. A dumb terminal gets no escape sequence at all.
TEST_F(IcopikTerminal, NoColorOrADumbTerminal) {
  const struct {
    const char* setting;
    bool cleared;
  } cases[] = {{"NO_COLOR=1", true}, {"TERM=dumb", false}};
  for (const auto& c : cases) {
    // No library named zoo exists, so the run takes the not-found path, the one that clears the
    // screen, before it asks again.
    auto session = start({"zoo"}, {c.setting});
    ASSERT_TRUE(session->wait_for("WHICH FILE NAME (W/OUT EXTENSION)? "));
    session->send("animals\r");
    ASSERT_TRUE(session->wait_for("WHICH ICON NUMBER? "));
    session->send("1\r");
    EXPECT_EQ(session->wait_exit(), 0);
    std::string output = session->output();
    const size_t clear = output.find("\x1b[2J\x1b[H");
    EXPECT_EQ(clear != std::string::npos, c.cleared) << c.setting << output;
    // The erase sequence is 4 bytes and the cursor-home sequence 3. Only this first clear is cut
    // out, so a colour or a second clear left in the output fails the next check.
    if (clear != std::string::npos) output.erase(clear, 7);
    EXPECT_EQ(output.find('\x1b'), std::string::npos) << c.setting << output;
  }
}

// Icon 0 is a bad record number, which brings the run to its key wait, where the terminal is out
// of its normal line mode. A signal that arrives there must still leave the terminal usable and
// the colours reset.
TEST_F(IcopikTerminal, EndingSignalsGiveTheTerminalBack) {
  // By default each of these signals ends a process, the real-time one included.
  for (int signal_number : {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGRTMIN + 3}) {
    auto session = start({"animals"});
    ASSERT_TRUE(session->wait_for("WHICH ICON NUMBER? "));
    session->send("0\r");
    ASSERT_TRUE(session->wait_for("Hit any key to return to system"));
    // The prompt text alone does not show that the key wait has begun, so the test waits for the
    // read before it looks at the terminal mode.
    ASSERT_TRUE(session->wait_reading_input()) << session->output();
    // This makes the later check meaningful: the terminal really was switched and had to be put
    // back.
    EXPECT_FALSE(session->terminal_is_cooked());
    session->kill_with(signal_number);
    // The status follows the shell's convention; SIGTERM, 15, gives 143.
    EXPECT_EQ(session->wait_exit(), 128 + signal_number);
    EXPECT_TRUE(session->terminal_is_cooked()) << signal_number;
    EXPECT_EQ(session->output().substr(session->output().size() - 4), RESET) << signal_number;
  }
}

TEST_F(IcopikTerminal, NotFoundClearsTheScreen) {
  auto session = start({"zoo"});
  ASSERT_TRUE(session->wait_for("WHICH FILE NAME (W/OUT EXTENSION)? ")) << session->output();
  // The order matters on terminals that erase with the current background: yellow on blue is set
  // before the clear, so the whole screen turns blue. Red then covers only the message, and yellow
  // returns for the listing.
  EXPECT_NE(session->output().find(std::string(YELLOW) + "\x1b[2J\x1b[H" + RED + "File c:\\PM\\ZOO Does NOT EXIST\r\n" +
                                   YELLOW + "C:\\\r\n"),
            std::string::npos)
      << session->output();
  session->send("animals\r");
  ASSERT_TRUE(session->wait_for("WHICH ICON NUMBER? "));
  session->send("1\r");
  EXPECT_EQ(session->wait_exit(), 0);
}

// An entry is 18 columns; a line ends when the next entry would reach the
// last column or beyond: four to a line at 90 columns, five at 91.
TEST_F(IcopikTerminal, ListingLinesFollowTheTerminalWidth) {
  // With ANIMALS from SetUp these make six libraries, which the listing shows in name order.
  for (const char* name : {"BEE", "COW", "EEL", "FOX", "GNU"}) write_library(drive.file("PM"), name, {"X"});
  const std::string entries[] = {"ANIMALS .SDR      ", "BEE     .SDR      ", "COW     .SDR      ",
                                 "EEL     .SDR      ", "FOX     .SDR      ", "GNU     .SDR      "};
  for (int columns : {90, 91}) {
    PtySession session({ICOPIK_PATH}, drive.path(), {"ICOPIK_DRIVE_C=" + drive.path(), "NO_COLOR=1"}, columns);
    ASSERT_TRUE(session.wait_for("WHICH FILE NAME (W/OUT EXTENSION)? ")) << session.output();
    // Four entries fill 72 columns and a fifth would end at column 90. That is the last column of
    // the narrower terminal, so the line ends after four; at 91 columns the fifth still fits, but
    // a sixth would need 108.
    const size_t per_line = columns == 90 ? 4 : 5;
    std::string expected = "C:\\\r\n";
    for (size_t i = 0; i < 6; ++i) expected += entries[i] + ((i + 1) % per_line == 0 ? "\r\n" : "");
    // Six entries leave the last line partly filled at both widths, with two entries or one, so
    // the added line end is the one that closes the listing.
    EXPECT_NE(session.output().find(expected + "\r\n"), std::string::npos) << columns << "\n" << session.output();
    session.interrupt();
  }
}

TEST_F(IcopikTerminal, FatalReportWaitsForAKey) {
  auto session = start({"animals"});
  ASSERT_TRUE(session->wait_for("WHICH ICON NUMBER? "));
  session->send("0\r");
  ASSERT_TRUE(session->wait_for("Bad record number in module ICOPIK\r\n\r\nHit any key to return to system"))
      << session->output();
  ASSERT_TRUE(session->wait_reading_input()) << session->output();  // keys typed during the pause are thrown away
  session->send("\x1b[A");                                          // a cursor key is one key
  EXPECT_EQ(session->wait_exit(), 1);
  EXPECT_EQ(session->output().substr(session->output().size() - 4), RESET);
  // The record number is refused before the output files are opened, so the run leaves none
  // behind.
  EXPECT_FALSE(file_exists_at(drive.file("icopik.SDR")));
}

// The break drops the half-typed answer instead of taking it as a name, and then waits for a key
// like a fatal report. The status is 128 plus 2, the number of SIGINT.
TEST_F(IcopikTerminal, CtrlCAtAPromptIsABreak) {
  auto session = start({});
  ASSERT_TRUE(session->wait_for("WHICH FILE NAME (W/OUT EXTENSION)? "));
  session->send("half typed");
  session->interrupt();
  ASSERT_TRUE(session->wait_for("*Break*\r\nHit any key to return to system")) << session->output();
  // Input that arrives before the key wait is discarded, so a second Ctrl+C sent too early might
  // not count as the key.
  ASSERT_TRUE(session->wait_reading_input()) << session->output();
  session->interrupt();  // Ctrl+C counts as the key
  EXPECT_EQ(session->wait_exit(), 130);
  EXPECT_FALSE(file_exists_at(drive.file("icopik.SDR")));
}

}  // namespace
