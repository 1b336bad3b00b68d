#pragma once

#include "platform/display/Fwd.h"
#include "platform/ecma/FormatText.h"
#include "platform/utils/ByteArray.h"
#include "quorvent/assets/AssetValue.h"
#include "quorvent/assets/AssetsLibrary.h"
#include "quorvent/assets/AssetsType.h"
#include "quorvent/assets/Fwd.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/tools/container/ClassKey.h"
#include "quorvent/tools/container/ClassMap.h"
#include "quorvent/tools/factory/ClassRegistry.h"

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorvent::assets {

// Everything loaded, by name: one library per asset type, libraries of the caller's own per class,
// and the names whose loading failed with the reason. The libraries are independent of each other and
// of the failure table.
class Assets {
public:
    static Assets& global();

    Assets();

    // Passed as the erase flag by every add; with it a later asset replaces an earlier one silently.
    bool eraseOnAdd = true;

    // Empties the type libraries and the failures; full also forgets the custom libraries, otherwise
    // they stay registered and are emptied.
    void reset(bool full = false);

    void addFail(std::string name, std::optional<std::string> reason = std::nullopt);
    void removeFail(std::string_view name);
    bool hasFailed(std::string_view name) const;
    std::optional<std::string> getFailReason(std::string_view name) const;

    void addBitmapData(std::string name, std::shared_ptr<platform::display::BitmapData> bitmap);
    void addBytesData(std::string name, std::shared_ptr<platform::utils::ByteArray> bytes);
    void addSound(std::string name, std::shared_ptr<SoundData> sound);
    void addSwf(std::string name, std::shared_ptr<SwfData> swf);
    void addRawText(std::string name, std::string text);
    void addZip(std::string name, std::shared_ptr<ZipData> zip);
    void addOther(std::string name, AssetValue data);
    // Into the type's library: a text type stores the value's text form; the bitmap, bytes, sound, swf
    // and zip types take only values of their class (anything else is logged and not stored).
    void add(std::string name, const AssetValue& data, AssetsType type);

    std::shared_ptr<platform::display::BitmapData> getBitmapData(std::string_view name) const;
    std::shared_ptr<platform::utils::ByteArray> getBytesData(std::string_view name) const;
    std::shared_ptr<SoundData> getSound(std::string_view name) const;
    std::shared_ptr<SwfData> getSwf(std::string_view name) const;
    std::optional<std::string> getRawText(std::string_view name) const;
    std::shared_ptr<ZipData> getZip(std::string_view name) const;
    AssetValue getOther(std::string_view name) const;
    AssetValue get(std::string_view name, AssetsType type) const;
    AssetsLibrary& getLibFromType(AssetsType type);
    const AssetsLibrary& getLibFromType(AssetsType type) const;

    // Without a type, whether any library holds the name (type libraries first, then custom ones).
    bool exists(std::string_view name, std::optional<AssetsType> type = std::nullopt) const;

    // The first library registered for a class stays.
    void addCustomLibrary(tools::container::ClassKey cls, std::shared_ptr<AssetsLibrary> library);
    void addCustom(tools::container::ClassKey cls, std::string name, AssetValue data);
    std::shared_ptr<AssetsLibrary> getCustomLibrary(tools::container::ClassKey cls) const;
    AssetValue getCustom(tools::container::ClassKey cls, std::string_view name) const;

    // Logs the names held by the seven type libraries, one entry a library: its heading and its names.
    void debugShowAllAssets() const;

    // A new object of the application class registered under className. Null, silently, for a name
    // no class bears; null with an error when the class is not a T or its construction fails.
    template <class T>
    std::shared_ptr<T> getEmbedElement(std::string_view className) const {
        const auto& registry = tools::factory::ClassRegistry::global();
        if (!registry.has(className)) {
            return nullptr;
        }
        try {
            if (auto element = registry.create<T>(className)) {
                return element;
            }
        } catch (const std::exception&) {
            // Reported below like a class of the wrong kind.
        }
        monitoring::Monitoring::log(monitoring::Criticality::error,
                                    platform::ecma::formatText("The embed element : {} is not a {}", className,
                                                               tools::container::classKey<T>().name()),
                                    "Assets");
        return nullptr;
    }
    // Symbols are application classes; the library name is not needed to find them.
    template <class Clip>
    std::shared_ptr<Clip> getMovieClip(std::string_view, std::string_view className) const {
        return getEmbedElement<Clip>(className);
    }
    template <class Font>
    std::shared_ptr<Font> getSwfFont(std::string_view, std::string_view className) const {
        return getEmbedElement<Font>(className);
    }
    template <class Sound>
    std::shared_ptr<Sound> getSwfSound(std::string_view, std::string_view className) const {
        return getEmbedElement<Sound>(className);
    }

private:
    AssetsLibrary m_zipLib;
    AssetsLibrary m_swfLib;
    AssetsLibrary m_soundLib;
    AssetsLibrary m_rawTextLib;
    AssetsLibrary m_otherLib;
    std::map<std::string, std::string, std::less<>> m_failed;
    tools::container::ClassMap<std::shared_ptr<AssetsLibrary>> m_customLibrary;
    AssetsLibrary m_bytesLib;
    AssetsLibrary m_bitmapDataLib;
};

} // namespace quorvent::assets
