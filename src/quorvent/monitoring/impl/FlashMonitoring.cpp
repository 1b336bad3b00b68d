#include "quorvent/monitoring/impl/FlashMonitoring.h"

#include "platform/SharedObject.h"
#include "quorvent/monitoring/process/LogFlashSocket.h"
#include "quorvent/monitoring/process/LogTracer.h"
#include "quorvent/monitoring/process/MultiProcessing.h"

#include <fmt/format.h>

#include <cmath>
#include <vector>

namespace quorvent::monitoring::impl {

namespace {
// The text of a stored id: a whole number in decimal, any other value as its JSON text.
std::string idText(const nlohmann::json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_number_float()) {
        double number = value.get<double>();
        if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15) {
            return fmt::format("{}", static_cast<int64_t>(number));
        }
    }
    return value.dump();
}
} // namespace

FlashMonitoring::FlashMonitoring(std::shared_ptr<LogProcessing> processing)
    : BaseMonitoring(processing ? std::move(processing) : createDefaultProcessing(), loadUserId()) {}

std::shared_ptr<LogProcessing> FlashMonitoring::createDefaultProcessing() {
    std::vector<std::shared_ptr<LogProcessing>> processors{
        std::make_shared<process::LogTracer>(),
        std::make_shared<process::LogFlashSocket>(std::nullopt, defaultLogServerPort),
    };
    return std::make_shared<process::MultiProcessing>(std::move(processors));
}

std::string FlashMonitoring::loadUserId() {
    auto shared = platform::SharedObject::getLocal("quorvent");
    if (!shared) {
        return "unknown";
    }
    auto stored = shared->data.find("userid");
    if (stored != shared->data.end() && !stored->is_null()) {
        return idText(*stored);
    }
    int32_t drawn = drawId();
    shared->data["userid"] = drawn;
    // A failed write is not fatal: this run keeps the drawn id and the next run draws another.
    shared->flush();
    return fmt::format("{}", drawn);
}

} // namespace quorvent::monitoring::impl
