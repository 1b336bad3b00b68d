#pragma once

#include "quorvent/tools/provider/IProvider.h"

#include <memory>
#include <utility>

namespace quorvent::tools::provider {

// Hands out the same instance every time.
template <class T>
class InstanceProvider : public IProvider<T> {
public:
    explicit InstanceProvider(std::shared_ptr<T> value) : m_val(std::move(value)) {}

    std::shared_ptr<T> get() const override { return m_val; }

private:
    std::shared_ptr<T> m_val;
};

} // namespace quorvent::tools::provider
