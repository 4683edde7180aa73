// The process's resident memory as the kernel reports it in /proc/self/status: the pages in
// memory now (VmRSS) and the most there have been (VmHWM), in kibibytes. Where the file or a
// field cannot be read the value is 0, so a caller can tell "unknown" from any real reading.
#pragma once

#include <cstdint>

namespace demo {

struct ResidentMemory {
    int64_t residentKiB = 0;  // VmRSS
    int64_t peakKiB = 0;      // VmHWM

    static ResidentMemory Read();
};

}  // namespace demo
