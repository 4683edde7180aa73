/*
 * Picks two memory figures out of the kernel's status text, one line at a time.
 */
#include "ResidentMemory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace demo {

ResidentMemory ResidentMemory::Read() {
    ResidentMemory memory;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        std::istringstream fields(line);
        std::string name;
        int64_t kib = 0;
        // A line whose second field is no number, such as the process name, is skipped.
        if (!(fields >> name >> kib)) continue;
        if (name == "VmRSS:") memory.residentKiB = kib;
        if (name == "VmHWM:") memory.peakKiB = kib;
    }
    return memory;
}

}  // namespace demo
