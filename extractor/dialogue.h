// The extractor's dialogue: library name, listing, icon number, copy.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

// The library name from a DOS command tail: leading spaces skipped, up to a
// carriage return or zero byte, letters a to z made capitals.
std::string library_name_from_tail(const std::string& tail);

// The command tail DOS would hand over: a blank, then the arguments joined
// by single blanks.
std::string command_tail(int argc, const char* const* argv);

// The record number for an icon counter: rounded to the nearest whole
// number, halves to even. False when it is below 1 or above 32 bits.
bool record_number(float counter, int32_t& k);

// Runs the whole dialogue; returns only after the icon has been written.
void run_dialogue(const std::string& tail);
