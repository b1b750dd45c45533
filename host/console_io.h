// What each host's console gives the console's host-independent part
// (console_text.cpp): not for use above the host layer.
#pragma once

#include <cstddef>
#include <string>

#include "host/answer_lines.h"

// Writes UTF-8 text to the screen, noting a failure for console_screen_failure.
void console_put(const std::string& text);

// Flushes what standard output still holds, noting a failure.
void console_flush();

// Reads more answer bytes, as take_answer_line's fill.
long console_fill(char* block, size_t size);

// The answer bytes read and not yet taken; console_discard_input empties it.
extern AnswerInput console_answers;
