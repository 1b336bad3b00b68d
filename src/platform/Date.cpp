#include "platform/Date.h"

#include "platform/Clock.h"

#include <cmath>
#include <ctime>
#include <limits>

namespace platform {

Date::Date(double time) : m_time(time) {}

Date Date::now() {
    return Date(Clock::current().now());
}

Date Date::local(int year, int month, int day, int hours, int minutes, int seconds) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hours;
    fields.tm_min = minutes;
    fields.tm_sec = seconds;
    fields.tm_isdst = -1;
    std::time_t sinceEpoch = std::mktime(&fields);
    if (sinceEpoch == static_cast<std::time_t>(-1)) {
        return Date(std::numeric_limits<double>::quiet_NaN());
    }
    return Date(static_cast<double>(sinceEpoch) * 1000.0);
}

double Date::getTime() const {
    return m_time;
}

std::string Date::format(const char* pattern) const {
    double seconds = std::floor(m_time / 1000.0);
    // Beyond this a year no longer fits the calendar fields.
    constexpr double limit = 1e15;
    if (!std::isfinite(seconds) || std::fabs(seconds) > limit) {
        return {};
    }
    std::time_t whole = static_cast<std::time_t>(seconds);
    std::tm fields{};
    if (localtime_r(&whole, &fields) == nullptr) {
        return {};
    }
    char buffer[256];
    std::size_t length = std::strftime(buffer, sizeof buffer, pattern, &fields);
    return std::string(buffer, length);
}

} // namespace platform
