#pragma once

#include "platform/display/Loader.h"
#include "platform/net/URLLoader.h"
#include "quorvent/assets/loader/ILoader.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quorvent::assets::loader {

// Downloads or takes the bytes of a PNG, JPEG or GIF image and decodes them between frames: completed with a
// std::shared_ptr<platform::display::BitmapData>. Failures are raised as identifier + ":" + text, an image
// that cannot be decoded included.
class BitmapLoader : public ILoader {
public:
    // Far above any picture file of content.
    static constexpr std::uint64_t maxBytes = std::uint64_t{64} << 20;

    bool canLoadFromBytes() const override { return true; }
    void loadFromBytes(std::shared_ptr<platform::utils::ByteArray> bytes) override;
    void load(const std::string& url, bool cache = true) override;

private:
    void decode(std::shared_ptr<const platform::utils::ByteArray> bytes);

    std::unique_ptr<platform::net::URLLoader> m_download;
    std::unique_ptr<platform::display::Loader> m_loader;
};

} // namespace quorvent::assets::loader
