// pubcvt-thumbnailer's main line, as the freedesktop thumbnailer convention
// runs it: -s SIZE INPUT OUTPUT. A PNG at OUTPUT, or a non-zero status, one
// line on standard error and nothing at OUTPUT.
#pragma once

int run_thumbnailer(int argc, const char* const* argv);
