#include "host/failure_code.h"

#include <cerrno>

// The browser's runtime numbers its errors its own way (a missing file is
// 44 there): the messages keep the numbers of every other host.
int system_failure_code() {
  switch (errno) {
    case EPERM: return 1;
    case ENOENT: return 2;
    case EIO: return 5;
    case ENXIO: return 6;
    case EBADF: return 9;
    case ENOMEM: return 12;
    case EACCES: return 13;
    case EEXIST: return 17;
    case ENOTDIR: return 20;
    case EISDIR: return 21;
    case EINVAL: return 22;
    case ENFILE: return 23;
    case EMFILE: return 24;
    case EFBIG: return 27;
    case ENOSPC: return 28;
    case EROFS: return 30;
    case EPIPE: return 32;
    case ENAMETOOLONG: return 36;
    default: return errno;
  }
}
