#pragma once

#include "quorvent/core/system/ISystemProvider.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace quorvent::core::system {

// Provides one system instance; providers of the same instance stand for the same system.
class SystemInstanceProvider : public ISystemProvider {
public:
    // Without a priority, the system's priority at this moment (0 for no system).
    explicit SystemInstanceProvider(std::shared_ptr<System> system,
                                    std::optional<std::int32_t> priority = std::nullopt);

    std::shared_ptr<System> getSystem() const override { return m_instance; }
    std::int32_t getPriority() const override { return m_prio; }
    const void* getIdentifier() const override { return m_instance.get(); }

private:
    std::shared_ptr<System> m_instance;
    std::int32_t m_prio;
};

} // namespace quorvent::core::system
