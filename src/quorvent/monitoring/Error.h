#pragma once

#include "quorvent/monitoring/PosInfos.h"

#include <string_view>

namespace quorvent::monitoring {

// Logs at level "error".
class Error {
public:
    Error() = delete;

    static void log(std::string_view message, std::string_view flag1 = "", std::string_view flag2 = "",
                    std::string_view flag3 = "", PosInfos pos = PosInfos());
};

} // namespace quorvent::monitoring
