// The two kinds of answer the dialogue reads: a library name and a number.
#pragma once

#include <string>

// A text answer: blanks and tabs skipped at the start; a quoted name runs to
// the next quote (or the end), otherwise to the first comma with trailing
// blanks removed. False ("Redo from start") when anything but blanks follows.
bool parse_text_answer(const std::string& line, std::string& name);

// A number answer: sign, digits, decimal point, fraction and an exponent
// with E or e, blanks around it. An empty answer is 0. False ("Redo from
// start") for anything else. The value is held in single precision.
bool parse_number_answer(const std::string& line, float& value);
