#pragma once

#include "platform/net/URLLoader.h"
#include "quorvent/assets/loader/ILoader.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quorvent::assets::loader {

// Downloads or takes MP3 bytes and decodes them: completed with a std::shared_ptr<SoundData>. Failures are
// raised as identifier + ":" + text, bytes that hold no sound included. loadFromBytes ends before it returns.
class SoundLoader : public ILoader {
public:
    // Far above any sound of content: an hour of music.
    static constexpr std::uint64_t maxBytes = std::uint64_t{256} << 20;

    bool canLoadFromBytes() const override { return true; }
    void loadFromBytes(std::shared_ptr<platform::utils::ByteArray> bytes) override;
    void load(const std::string& url, bool cache = true) override;

private:
    void decode(std::shared_ptr<platform::utils::ByteArray> bytes);

    std::unique_ptr<platform::net::URLLoader> m_loader;
};

} // namespace quorvent::assets::loader
