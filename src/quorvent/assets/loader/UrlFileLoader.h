#pragma once

#include "platform/net/URLLoader.h"
#include "platform/net/URLLoaderDataFormat.h"
#include "quorvent/assets/loader/ILoader.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quorvent::assets::loader {

// Downloads a file as text (completed with a std::string) or bytes (a std::shared_ptr<ByteArray>). Failures
// are raised as "IOError - " or "SecurityError - " + identifier + ":" + text.
class UrlFileLoader : public ILoader {
public:
    explicit UrlFileLoader(platform::net::URLLoaderDataFormat dataFormat = platform::net::URLLoaderDataFormat::text,
                           std::uint64_t maxBytes = platform::net::URLLoader::defaultMaxBytes);

    bool canLoadFromBytes() const override { return false; }
    // Not supported: logged, and nothing is raised.
    void loadFromBytes(std::shared_ptr<platform::utils::ByteArray> bytes) override;
    void load(const std::string& url, bool cache = true) override;

protected:
    // Raises completed with what was downloaded.
    virtual void onCompletedEvent(const platform::net::URLLoader& loader);

private:
    std::unique_ptr<platform::net::URLLoader> m_loader;
    platform::net::URLLoaderDataFormat m_dataFormat;
    std::uint64_t m_maxBytes;
};

} // namespace quorvent::assets::loader
