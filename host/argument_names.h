// Whether a command-line argument that starts with "/" is a name or a
// switch: on Windows "/" starts every switch; on POSIX hosts it also starts
// every absolute path, as scripts and find -exec write names.
#pragma once

// True when `argument`, which starts with "/", is a name. On POSIX hosts it
// is when it holds a second "/" (/home/me/LOGO.ART: no switch holds one),
// or when it is none of the program's own switches (`own_switch`, as the
// program reads its switches) and names a file or folder that exists
// (/LOGO.ART). On Windows never: every such argument is a switch.
bool slash_argument_is_name(const char* argument, bool own_switch);
