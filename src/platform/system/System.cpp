/*
 * Reports the resident memory of the running program, measured again at each call unless an
 * override is set. totalMemory takes its figure from totalMemoryNumber, so the override holds for
 * both.
 */
#include "platform/system/System.h"

#include <unistd.h>
#include <cstdio>
#include <limits>

namespace platform::system {

namespace {

std::optional<double>& memoryOverride() {
    static std::optional<double> bytes;
    return bytes;
}

// Resident pages from /proc/self/statm (its second figure); 0 when it cannot be read.
double residentBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return 0;
    }
    unsigned long long size = 0;
    unsigned long long resident = 0;
    const int read = std::fscanf(statm, "%llu %llu", &size, &resident);
    std::fclose(statm);
    if (read != 2) {
        return 0;
    }
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // The kernel counts in pages: 1000 resident pages of 4096 bytes give 4096000.
    return static_cast<double>(resident) * static_cast<double>(pageSize > 0 ? pageSize : 4096);
}

} // namespace

double System::totalMemoryNumber() {
    if (memoryOverride()) {
        return *memoryOverride();
    }
    return residentBytes();
}

std::uint32_t System::totalMemory() {
    const double bytes = totalMemoryNumber();
    constexpr double most = std::numeric_limits<std::uint32_t>::max();
    // Written as a negation so that NaN, which an override may hold, also gives 0.
    if (!(bytes > 0)) {
        return 0;
    }
    // Checked before the conversion, which is undefined for a double out of range: 5e9 gives
    // 4294967295.
    return bytes >= most ? std::numeric_limits<std::uint32_t>::max() : static_cast<std::uint32_t>(bytes);
}

void System::setMemoryOverride(std::optional<double> bytes) {
    memoryOverride() = bytes;
}

} // namespace platform::system
