#include "host/failure_code.h"

#include <cerrno>

int system_failure_code() { return errno; }
