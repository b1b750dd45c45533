// Reading the answers, forming record numbers, and the command tail.
#include <gtest/gtest.h>

#include <cmath>

#include "extractor/answers.h"
#include "extractor/dialogue.h"
#include "extractor/directory_listing.h"

namespace {

// Blanks around an answer are dropped, but blanks inside it stay. An unquoted comma refuses the
// line, and so does text after a closing quote. A leading quote protects a comma and need not be
// closed, while a quote further in, as in x"y, is an ordinary character.
TEST(TextAnswer, Names) {
  const struct {
    const char* line;
    bool ok;
    const char* name;
  } cases[] = {
      {"animals", true, "animals"}, {"  \tzoo  ", true, "zoo"}, {"", true, ""},
      {"A,B", false, "A"},          {"\"A,B\"", true, "A,B"},   {"  \"My Lib\"  ", true, "My Lib"},
      {"\"open", true, "open"},     {"\"A\" B", false, "A"},    {"A,", false, "A"},
      {"My Lib", true, "My Lib"},   {"x\"y", true, "x\"y"},
  };
  for (const auto& c : cases) {
    std::string name;
    EXPECT_EQ(parse_text_answer(c.line, name), c.ok) << c.line;
    // On a refused line only the result is compared; the name column is not.
    if (c.ok) {
      EXPECT_EQ(name, c.name) << c.line;
    }
  }
}

// An empty or blank answer counts as 0 and is accepted. An exponent needs at least one digit after
// its sign, so 25e-1 gives 2.5 but 1e+ is refused.
TEST(NumberAnswer, Notations) {
  const struct {
    const char* line;
    bool ok;
    float value;
  } cases[] = {
      {"3", true, 3},      {" 12 ", true, 12},   {"", true, 0},     {"   ", true, 0},   {"2.5", true, 2.5},
      {".5", true, 0.5},   {"5.", true, 5},      {"-1", true, -1},  {"+7", true, 7},    {"1e2", true, 100},
      {"1E+2", true, 100}, {"25e-1", true, 2.5}, {"-0", true, 0},   {".", false, 0},    {"+", false, 0},
      {"1e", false, 0},    {"1D0", false, 0},    {"NaN", false, 0}, {"0x10", false, 0}, {"1,2", false, 0},
      {"3 4", false, 0},   {"abc", false, 0},    {"1e+", false, 0}, {"--1", false, 0},
  };
  for (const auto& c : cases) {
    // No row expects -99, so a call that returns true without storing a value fails the
    // comparison.
    float value = -99;
    EXPECT_EQ(parse_number_answer(c.line, value), c.ok) << c.line;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.line;
    }
  }
  // 1e40 is beyond the largest float, about 3.4e38, yet it is accepted as infinity. Refusing it is
  // left to record_number, whose cases below include INFINITY.
  float huge = 0;
  EXPECT_TRUE(parse_number_answer("1e40", huge));
  EXPECT_TRUE(std::isinf(huge));
}

// Rounding comes before the range check: 0.5 rounds to the even 0 and is refused, while 0.6 rounds
// to 1 and passes. 2147483520 is the largest float below 2^31, so it is the highest record number
// a float counter can form.
TEST(RecordNumber, RoundsHalvesToEven) {
  const struct {
    float counter;
    bool ok;
    int32_t k;
  } cases[] = {
      {1, true, 1},          {2.5f, true, 2},
      {3.5f, true, 4},       {1.5f, true, 2},
      {0.5f, false, 0},      {0.6f, true, 1},
      {0, false, 0},         {-1, false, 0},
      {-0.0f, false, 0},     {2147483520.0f, true, 2147483520},
      {3e9f, false, 0},      {INFINITY, false, 0},
      {-INFINITY, false, 0},
  };
  for (const auto& c : cases) {
    int32_t k = 0;
    EXPECT_EQ(record_number(c.counter, k), c.ok) << c.counter;
    if (c.ok) {
      EXPECT_EQ(k, c.k) << c.counter;
    }
  }
}

// Each argument is put behind one blank, so an argument with two leading blanks yields three. The
// library name then loses its leading blanks but keeps trailing ones, ends at a carriage return,
// and has only its ASCII letters raised: byte E9 passes unchanged.
TEST(CommandTail, FormedAsDosFormsIt) {
  const char* one[] = {"icopik", "animals"};
  const char* spaced[] = {"icopik", "  animals"};
  const char* two[] = {"icopik", "my", "lib"};
  EXPECT_EQ(command_tail(2, one), " animals");
  EXPECT_EQ(command_tail(2, spaced), "   animals");
  EXPECT_EQ(command_tail(3, two), " my lib");
  EXPECT_EQ(command_tail(1, one), "");
  EXPECT_EQ(library_name_from_tail("   animals"), "ANIMALS");
  EXPECT_EQ(library_name_from_tail(" my lib  "), "MY LIB  ");
  EXPECT_EQ(library_name_from_tail(" a\xe9z\rrest"), "A\xe9Z");
  EXPECT_EQ(library_name_from_tail("    "), "");
}

// The columns are 8 for the base, 4 for the dot and extension, and 6 for the directory mark or
// blanks. The name splits at its last dot, and a longer base is not cut: verylongname.sdr takes 12
// + 4 + 6 = 22 columns.
TEST(DirectoryEntry, EighteenColumns) {
  EXPECT_EQ(directory_entry("ANIMALS.SDR", false), "ANIMALS .SDR      ");
  EXPECT_EQ(directory_entry("A.SDR", true), "A       .SDR<DIR> ");
  EXPECT_EQ(directory_entry("verylongname.sdr", false), "verylongname.sdr      ");
  EXPECT_EQ(directory_entry("a.b.SDR", false), "a.b     .SDR      ");
}

}  // namespace
