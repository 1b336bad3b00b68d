#pragma once

#include "quorvent/monitoring/impl/BaseMonitoring.h"

#include <memory>
#include <string>

namespace quorvent::monitoring::impl {

// The logging implementation of this platform: the user id is kept between runs in the shared object
// "quorvent" (property "userid"), drawn on the first run.
class FlashMonitoring : public BaseMonitoring {
public:
    // Without a processor, the default one is used.
    explicit FlashMonitoring(std::shared_ptr<LogProcessing> processing = nullptr);

    // The default processor: a fan-out over a trace processor and a network processor on port 4040.
    static std::shared_ptr<LogProcessing> createDefaultProcessing();

    static constexpr int32_t defaultLogServerPort = 4040;

private:
    static std::string loadUserId();
};

} // namespace quorvent::monitoring::impl
