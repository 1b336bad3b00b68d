#pragma once

#include "quorvent/monitoring/PosInfos.h"
#include "quorvent/monitoring/impl/Fwd.h"

#include <memory>
#include <string_view>

namespace quorvent::monitoring {

// The program's one way to log: Monitoring::log(Criticality::warning, "text", "area"). The call site's
// position fills itself in. Nothing is kept before init: entries logged earlier are lost.
class Monitoring {
public:
    Monitoring() = delete;

    // Installs `impl` (the default FlashMonitoring when none) and initialises it with the run's start time
    // (milliseconds since the epoch), version text and application name. A second init warns through the
    // implementation it replaces.
    static void init(double startTime, std::string_view version, std::string_view name,
                     std::shared_ptr<impl::BaseMonitoring> impl = nullptr);
    static void setVersion(std::string_view version);
    static void setName(std::string_view name);
    static void log(std::string_view criticality, std::string_view message, std::string_view flag1 = "",
                    std::string_view flag2 = "", std::string_view flag3 = "", PosInfos pos = PosInfos());
    static const std::shared_ptr<impl::BaseMonitoring>& getImpl();
    static std::shared_ptr<impl::BaseMonitoring> createDefaultImpl();

    // Drops the installed implementation without a word, so that a test starts with no logging.
    static void reset();
};

} // namespace quorvent::monitoring
