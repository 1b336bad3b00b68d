#pragma once

#include <string>

namespace platform {

// A moment in wall-clock time, in milliseconds since the Unix epoch, shown in the local time zone.
class Date {
public:
    explicit Date(double time);

    // The clock's wall time (Clock::current().now()).
    static Date now();
    // The moment of a local date and time; month is 1 to 12.
    static Date local(int year, int month, int day, int hours, int minutes, int seconds);

    double getTime() const;
    // Formats the local time with a strftime pattern ("%Y-%m-%d %H:%M:%S"); empty when the moment
    // cannot be shown (not a number or out of the system's range).
    std::string format(const char* pattern) const;

private:
    double m_time;
};

} // namespace platform
