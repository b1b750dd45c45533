/*
 * Reads a name or a number out of a typed line by moving an index along it. Both parsers skip
 * leading blanks and return false when more than blanks is left after the answer. On false the
 * number parser leaves value as it was, but the text parser may already have set name.
 */
#include "extractor/answers.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool only_blanks_from(const std::string& line, size_t at) {
  for (; at < line.size(); ++at)
    if (!is_blank(line[at])) return false;
  return true;
}

// Digits from `at`; returns how many.
size_t skip_digits(const std::string& line, size_t& at) {
  const size_t start = at;
  while (at < line.size() && is_digit(line[at])) ++at;
  return at - start;
}

}  // namespace

bool parse_text_answer(const std::string& line, std::string& name) {
  size_t at = 0;
  while (at < line.size() && is_blank(line[at])) ++at;
  if (at < line.size() && line[at] == '"') {
    const size_t close = line.find('"', at + 1);
    if (close == std::string::npos) {
      name = line.substr(at + 1);
      return true;
    }
    name = line.substr(at + 1, close - at - 1);
    return only_blanks_from(line, close + 1);
  }
  const size_t comma = line.find(',', at);
  name = line.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
  while (!name.empty() && is_blank(name.back())) name.pop_back();
  // A comma both cuts the name and refuses the answer: AB ,C leaves AB in name and returns false.
  return comma == std::string::npos;
}

bool parse_number_answer(const std::string& line, float& value) {
  size_t at = 0;
  while (at < line.size() && is_blank(line[at])) ++at;
  if (only_blanks_from(line, at)) {
    value = 0.0f;
    return true;
  }
  const size_t start = at;
  // Something other than a blank is left at this point, so line[at] exists.
  if (line[at] == '+' || line[at] == '-') ++at;
  size_t digits = skip_digits(line, at);
  if (at < line.size() && line[at] == '.') {
    ++at;
    digits += skip_digits(line, at);
  }
  // Digits on both sides of the point count together: 5. and .5 pass, a lone point or sign does
  // not.
  if (digits == 0) return false;
  if (at < line.size() && (line[at] == 'E' || line[at] == 'e')) {
    ++at;
    if (at < line.size() && (line[at] == '+' || line[at] == '-')) ++at;
    // An exponent needs a digit of its own, so 1E and 1E+ are refused.
    if (skip_digits(line, at) == 0) return false;
  }
  if (!only_blanks_from(line, at)) return false;
  // Checked above to be plain decimal: strtod reads it whole; beyond single
  // precision the value becomes infinite and is refused as a record number.
  const double number = strtod(line.substr(start, at - start).c_str(), nullptr);
  if (number > FLT_MAX)
    value = INFINITY;
  else if (number < -FLT_MAX)
    value = -INFINITY;
  else
    value = static_cast<float>(number);
  return true;
}
