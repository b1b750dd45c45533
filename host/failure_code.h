// The number a failed call reports, the same on every host: errno's
// numbers (2 a missing file, 13 refused, 28 a full disk, 32 a closed pipe).
#pragma once

// The code the last failed call left, or 0 when it left none.
int system_failure_code();
