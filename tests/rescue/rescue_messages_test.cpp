// pubcvt-rescue's own lines: each input's line with its counts in one and
// many, and the progress line, which tells the time left only once a disk
// has shown how long one takes.
#include <gtest/gtest.h>

#include "pubcvt-rescue/messages.h"

TEST(RescueMessages, EachInputsLineCountsInOneAndMany) {
  const struct {
    int pictures, libraries, icons;
    size_t left_out;
    const char* line;
  } cases[] = {
      {0, 0, 0, 0, "D.zip: 0 pictures converted -> out/D (WPG)"},
      {1, 0, 0, 0, "D.zip: 1 picture converted -> out/D (WPG)"},
      {2, 1, 1, 0, "D.zip: 2 pictures converted, 1 library (1 icon) -> out/D (WPG)"},
      {0, 2, 0, 0, "D.zip: 0 pictures converted, 2 libraries (0 icons) -> out/D (WPG)"},
      {3, 0, 0, 1, "D.zip: 3 pictures converted; 1 left out, named in NOT CONVERTED.txt -> out/D (WPG)"},
      {0, 1, 40, 2,
       "D.zip: 0 pictures converted, 1 library (40 icons); 2 left out, named in NOT CONVERTED.txt -> out/D (WPG)"},
  };
  for (const auto& c : cases) {
    DropOutcome outcome;
    outcome.pictures = c.pictures;
    outcome.libraries = c.libraries;
    outcome.icons = c.icons;
    outcome.left_out.resize(c.left_out);
    EXPECT_EQ(summary_line("D.zip", "out/D (WPG)", outcome), c.line);
  }
}

TEST(RescueMessages, TheProgressLineTellsTheTimeLeftOnceKnown) {
  const struct {
    size_t done, disks, pictures;
    double rate, left;
    const char* line;
  } cases[] = {
      {0, 3, 0, 0, -1, "\r0 of 3 disks, 0 pictures, 0 a second\x1b[K"},
      {1, 4, 12, 5.6, 6.4, "\r1 of 4 disks, 12 pictures, 6 a second, 6 s left\x1b[K"},
      {4, 4, 40, 20, 0, "\r4 of 4 disks, 40 pictures, 20 a second, 0 s left\x1b[K"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(progress_text(c.done, c.disks, c.pictures, c.rate, c.left), c.line) << c.done << " of " << c.disks;
  // A line longer than the buffer is cut, never overrun.
  const std::string huge = progress_text(1, 2, 3, 1e120, 1e120);
  EXPECT_EQ(huge.substr(huge.size() - 3), "\x1b[K");
  EXPECT_LT(huge.size(), 200u);
}
