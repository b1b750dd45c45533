#include "rescue/not_converted.h"

namespace {

std::string trimmed_lines(const std::string& text) {
  const size_t first = text.find_first_not_of("\r\n\t ");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of("\r\n\t ") - first + 1);
}

}  // namespace

std::string failure_sentence(const std::string& shown_name, const std::string& sentence) {
  return sentence.empty() ? "pubcvt could not convert " + shown_name : sentence;
}

LeftOut picture_left_out(const std::string& shown_path, const std::string& shown_name, const std::string& error,
                         const std::string& sentence) {
  const std::string said = trimmed_lines(error);
  return {shown_path, failure_sentence(shown_name, sentence) + (said.empty() ? "" : "; pubcvt said: " + said)};
}

LeftOut left_in_archive(const std::string& path, const std::string& reason) {
  return {path, reason + " (left in its archive)"};
}

std::string not_converted_line(const LeftOut& left) { return left.path + ": " + left.why; }

std::string not_converted_text(const std::vector<LeftOut>& left) {
  std::string text;
  for (const LeftOut& one : left) text += not_converted_line(one) + "\r\n";
  return text;
}
