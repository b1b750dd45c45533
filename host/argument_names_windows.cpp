#include "host/argument_names.h"

bool slash_argument_is_name(const char*, bool) { return false; }
