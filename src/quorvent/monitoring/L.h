#pragma once

#include "quorvent/monitoring/PosInfos.h"

#include <string_view>

namespace quorvent::monitoring {

// One shortcut per level over Monitoring::log.
class L {
public:
    L() = delete;

    static void debug(std::string_view message, std::string_view flag1 = "", std::string_view flag2 = "",
                      std::string_view flag3 = "", PosInfos pos = PosInfos());
    static void verbose(std::string_view message, std::string_view flag1 = "", std::string_view flag2 = "",
                        std::string_view flag3 = "", PosInfos pos = PosInfos());
    static void info(std::string_view message, std::string_view flag1 = "", std::string_view flag2 = "",
                     std::string_view flag3 = "", PosInfos pos = PosInfos());
    static void warning(std::string_view message, std::string_view flag1 = "", std::string_view flag2 = "",
                        std::string_view flag3 = "", PosInfos pos = PosInfos());
    static void error(std::string_view message, std::string_view flag1 = "", std::string_view flag2 = "",
                      std::string_view flag3 = "", PosInfos pos = PosInfos());
    static void critical(std::string_view message, std::string_view flag1 = "", std::string_view flag2 = "",
                         std::string_view flag3 = "", PosInfos pos = PosInfos());
};

} // namespace quorvent::monitoring
