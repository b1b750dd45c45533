// The converter's command line: switches, file naming and the output format.
#pragma once

#include <cstdint>
#include <string>

#include "converter/conversion_job.h"

// The extension of a name: the characters after the last "." that comes
// after every ":", "\" and "/", at most three of them. Empty when there is
// no such "." or nothing follows it.
std::string name_extension(const std::string& name);

// The name up to its last "." after its last ":", "\" or "/" (all of it when
// there is none), then "." and the extension.
std::string put_extension(const std::string& name, const char* extension);

// What follows the last ":", "\" or "/" of a name, all of it: names are
// never cut on this host, so no two long names can collide.
std::string file_part(const std::string& name);

// The number of a /x or /y switch: blanks, a sign, decimal digits, held in
// 16 bits (it wraps). No digits give 0.
int16_t parse_density(const char* text);

// Whether the argument, "/" or "-" and a letter, is a switch of the
// converter's own: /x, /y, /v or /f, whatever follows the letter.
bool is_converter_switch(const char* argument);

// Whether the argument is a switch, not a name: it starts with "-", or with
// "/" and the host takes it for no name (host/argument_names.h), given
// whether it is one of the program's `own_switch`es.
bool is_switch_argument(const char* argument, bool own_switch);

// One switch ("/x300", "-v", "/fn"): a density, reverse video or a format
// request, into the job. An unknown switch ends the program with error 100.
void take_switch(const char* argument, ConversionJob& job);

// Fills the names, the given densities, reverse video and the format from
// the arguments after the program's name. An unknown switch ends the
// program with error 100. Does not show the help pages.
void parse_arguments(int argc, const char* const* argv, ConversionJob& job);
