#pragma once

#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/tools/factory/ClassRegistry.h"

#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace quorvent::assets {

// A symbol library: the class domain its symbols are created from. Compiled libraries cannot be
// decoded on this platform, so a library's domain is a registry of classes made in C++.
class SwfData {
public:
    explicit SwfData(const tools::factory::ClassRegistry* domain = nullptr) : domain(domain) {}

    // A new symbol of the named class, or null when the domain has no such Clip class.
    template <class Clip>
    std::shared_ptr<Clip> getMovieClip(std::string_view className) const {
        return create<Clip>(className, "Can't get movieclip : ");
    }
    template <class Font>
    std::shared_ptr<Font> getFont(std::string_view className) const {
        return create<Font>(className, "Can't get font : ");
    }
    template <class Sound>
    std::shared_ptr<Sound> getSound(std::string_view className) const {
        return create<Sound>(className, "Can't get sound : ");
    }

    const tools::factory::ClassRegistry* domain;

private:
    template <class T>
    std::shared_ptr<T> create(std::string_view className, std::string_view failure) const {
        if (domain == nullptr || !domain->has(className)) {
            return nullptr;
        }
        try {
            return domain->create<T>(className);
        } catch (const std::exception& e) {
            monitoring::Monitoring::log(monitoring::Criticality::error,
                                        platform::ecma::formatText("{}{} reason  : {}", failure, className, e.what()),
                                        "assets");
        }
        return nullptr;
    }
};

} // namespace quorvent::assets
