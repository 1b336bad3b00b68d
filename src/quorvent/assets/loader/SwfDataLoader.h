#pragma once

#include "platform/GuardedPoster.h"
#include "quorvent/assets/loader/ILoader.h"

#include <memory>
#include <string>

namespace quorvent::assets::loader {

// Compiled symbol libraries cannot be decoded on this platform: every load is logged and ends, between frames,
// with an error saying so. Nothing is downloaded and no loaded code is ever run.
class SwfDataLoader : public ILoader {
public:
    static constexpr const char* notSupported = "compiled symbol libraries are not supported on this platform";

    bool canLoadFromBytes() const override { return true; }
    void loadFromBytes(std::shared_ptr<platform::utils::ByteArray> bytes) override;
    void load(const std::string& url, bool cache = true) override;

private:
    void refuse(const std::string& what);

    platform::GuardedPoster m_poster;
};

} // namespace quorvent::assets::loader
