/*
 * Answers what kind of asset a path or extension stands for, and which class its values have, from
 * two tables filled on construction. The lookups chain: a path gives its extension, the extension
 * a type, the type a class. Only addExtension changes a table afterwards, and lookups see the
 * change at once because they search the live lists.
 */
#include "quorvent/assets/ExtensionTools.h"

#include "platform/ecma/FormatText.h"
#include "platform/utils/ByteArray.h"
#include "quorvent/assets/SoundData.h"
#include "quorvent/assets/SwfData.h"
#include "quorvent/assets/ZipData.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/tools/file/PathTools.h"

#include <algorithm>
#include <utility>

namespace quorvent::assets {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;
using tools::container::ValueType;

namespace {

// Exact and case-sensitive, so an extension has to arrive in the case the lists use.
bool holds(const std::vector<std::string>& list, std::string_view extension) {
    return std::find(list.begin(), list.end(), extension) != list.end();
}

} // namespace

// Built on the first call and kept until the program ends, so an extension added through it holds
// for all later callers.
ExtensionTools& ExtensionTools::self() {
    static ExtensionTools instance;
    return instance;
}

ExtensionTools::ExtensionTools() {
    initTypeMapping();
    initExtensionMapping();
}

void ExtensionTools::initTypeMapping() {
    m_typeMapping.add(AssetsType::other, ValueType::anything());
    // Bitmaps are held generically until the display layer's BitmapData joins the engine.
    m_typeMapping.add(AssetsType::bitmapData, ValueType::anything());
    m_typeMapping.add(AssetsType::bytes, ValueType::ofClass<platform::utils::ByteArray>());
    m_typeMapping.add(AssetsType::sound, ValueType::ofClass<SoundData>());
    m_typeMapping.add(AssetsType::swf, ValueType::ofClass<SwfData>());
    m_typeMapping.add(AssetsType::text, ValueType::ofClass<std::string>());
    m_typeMapping.add(AssetsType::zip, ValueType::ofClass<ZipData>());
}

void ExtensionTools::initExtensionMapping() {
    m_extensionMapping[AssetsType::other] = {""};
    m_extensionMapping[AssetsType::bitmapData] = {"jpeg", "jpg", "png", "gif"};
    m_extensionMapping[AssetsType::bytes] = {""};
    m_extensionMapping[AssetsType::sound] = {"mp3"};
    m_extensionMapping[AssetsType::swf] = {"swf"};
    m_extensionMapping[AssetsType::text] = {"scp", "csv", "json", "xml", "txt", "cfg", "phon", "level"};
    m_extensionMapping[AssetsType::zip] = {"zip"};
}

// "json" is found in the text list and gives text; "JSON" is in no list and falls through to
// other. Callers holding a raw extension must lower-case it themselves, while getFileType gets it
// that way from PathTools.
AssetsType ExtensionTools::getAssetType(std::string_view extension) const {
    if (extension.empty()) {
        return AssetsType::other;
    }
    for (const AssetsType type : AssetsType::values()) {
        if (holds(getExtensions(type), extension)) {
            return type;
        }
    }
    return AssetsType::other;
}

AssetsType ExtensionTools::getFileType(std::string_view path) const {
    return getAssetType(tools::file::PathTools::getExtension(path));
}

std::optional<ValueType> ExtensionTools::getClass(AssetsType type) const {
    return m_typeMapping.getType(type);
}

std::string ExtensionTools::getClassName(AssetsType type) const {
    return m_typeMapping.getTypeString(type);
}

std::optional<ValueType> ExtensionTools::getExtensionClass(std::string_view extension) const {
    return getClass(getAssetType(extension));
}

// For "maps/one.json" the extension "json" gives text, and text gives the std::string class.
std::optional<ValueType> ExtensionTools::getFileClass(std::string_view path) const {
    return getExtensionClass(tools::file::PathTools::getExtension(path));
}

const std::vector<std::string>& ExtensionTools::getExtensions(AssetsType type) const {
    // at throws for a type without a list; the constructor gives one to each of the seven types.
    // The returned list stays in place, but addExtension may move its elements, so don't hold
    // iterators or references to single strings across that call.
    return m_extensionMapping.at(type);
}

// Looks through every type's list before appending, so an added extension sits in one list and the
// search order can't change its type. For example, "png" wanted for bytes is found under
// bitmapData, logged and left there; "dat" is found nowhere, is appended to bytes, and
// getAssetType("dat") then gives bytes.
void ExtensionTools::addExtension(AssetsType type, std::string extension) {
    for (const AssetsType mapped : AssetsType::values()) {
        if (!holds(getExtensions(mapped), extension)) {
            continue;
        }
        // Both branches refuse the addition; they differ only in the message, which for another
        // type names the present owner and the wanted one.
        if (mapped == type) {
            Monitoring::log(Criticality::error,
                            formatText("Extension '{}' already mapped for {}", extension, mapped.toString()), "assets");
        } else {
            Monitoring::log(Criticality::error,
                            formatText("Extension '{}' can't be remapped : Original Type{} Wanted : {}", extension,
                                       mapped.toString(), type.toString()),
                            "assets");
        }
        return;
    }
    m_extensionMapping[type].push_back(std::move(extension));
}

} // namespace quorvent::assets
