#pragma once
// What a window costs the process: its resident memory, read from /proc.

#include <fstream>

namespace kx::test {

// Resident memory of this process, in MB.
inline long residentMB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096 / (1024 * 1024);
}

} // namespace kx::test
