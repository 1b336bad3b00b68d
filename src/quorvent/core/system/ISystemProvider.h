#pragma once

#include "quorvent/core/system/Fwd.h"

#include <cstdint>
#include <memory>

namespace quorvent::core::system {

// Names a system, the priority it should run at, and an identity shared by providers of the same system.
class ISystemProvider {
public:
    virtual ~ISystemProvider() = default;

    virtual std::shared_ptr<System> getSystem() const = 0;
    virtual std::int32_t getPriority() const = 0;
    virtual const void* getIdentifier() const = 0;
};

} // namespace quorvent::core::system
