#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvent::monitoring {

// Where a log call was made. Built by a defaulted argument, so the compiler fills in the caller's file, line
// and function; it only keeps pointers to those literals, and the names are worked out when read.
class PosInfos {
public:
    constexpr PosInfos(const char* file = __builtin_FILE(), int line = __builtin_LINE(),
                       const char* function = __builtin_FUNCTION())
        : m_file(file), m_line(line), m_function(function) {}

    // The source file's name without its folders ("Entity.cpp").
    std::string_view fileName() const;
    int32_t lineNumber() const;
    // The dotted name of the calling class, from the source path: src/quorvent/core/entity/Entity.cpp gives
    // "quorvent.core.entity.Entity", src/game/hud/Hud.cpp gives "hud.Hud", src/game/Application.cpp
    // gives "Application"; a file outside src/ and tests/ gives its bare name.
    std::string className() const;
    // The calling function; "new" for a constructor of the class the file is named after.
    std::string_view methodName() const;

    static std::string classNameOf(std::string_view sourcePath);

private:
    const char* m_file;
    int m_line;
    const char* m_function;
};

} // namespace quorvent::monitoring
