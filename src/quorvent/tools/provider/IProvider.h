#pragma once

#include <memory>

namespace quorvent::tools::provider {

// Hands out an object of T chosen by whoever made the provider.
template <class T>
class IProvider {
public:
    virtual ~IProvider() = default;

    virtual std::shared_ptr<T> get() const = 0;
};

} // namespace quorvent::tools::provider
