// The one way a program's output stream is closed: its buffered bytes
// flushed, any write it saw fail counted, then the close, each failure
// told by the system's code (host/failure_code.h).
#pragma once

#include <cstdio>

// Flushes the stream: 0 when every byte it was given has gone to the
// system and no earlier write failed, else the failure's code, or
// `no_code` when the system gave none.
int stream_flush_code(FILE* stream, int no_code);

// Closes the stream after the flush that gave `flush_code`: that code when
// it is not 0, else 0 or the close's own failure as above.
int stream_close_code(FILE* stream, int flush_code, int no_code);

// Both: the first failure of the flush, an earlier write or the close.
int stream_close(FILE* stream, int no_code);
