/*
 * Keeps loaded assets in one library for each built-in type, and further libraries keyed by class
 * for custom ones. The typed adders and getters go straight to their library, while the general
 * ones choose it through getLibFromType, so both ways reach the same entries. Values travel as
 * AssetValue, which remembers the exact class it was stored as, and a typed getter gives null when
 * that class differs. Failed loads are noted apart, by name, and adding an asset does not remove
 * its note: removeFail or reset does.
 */
#include "quorvent/assets/Assets.h"

#include "platform/ecma/FormatText.h"
#include "platform/net/MaskedAddress.h"
#include "quorvent/assets/SoundData.h"
#include "quorvent/assets/SwfData.h"
#include "quorvent/assets/ZipData.h"

#include <utility>

namespace quorvent::assets {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::display::BitmapData;
using platform::ecma::formatText;
using platform::utils::ByteArray;
using tools::container::ClassKey;

namespace {

// None fits every type. Otherwise the class must be exactly T: a value stored as a class derived
// from T is turned down, since the typed getter's as<T>() would give null for it.
template <class T>
bool fits(const AssetValue& data) {
    return data.isNone() || data.is<T>();
}

} // namespace

Assets& Assets::global() {
    static Assets store;
    return store;
}

Assets::Assets() = default;

// Both kinds of reset empty the built-in libraries and forget the failures; they differ only in
// what becomes of the custom libraries.
void Assets::reset(bool full) {
    for (const AssetsType type : AssetsType::values()) {
        getLibFromType(type).reset();
    }
    if (full) {
        // Drops the libraries themselves. One obtained earlier through getCustomLibrary lives on
        // with its holder, but is no longer the one used here.
        m_customLibrary = {};
    } else {
        // The library objects stay registered under their classes, so pointers handed out by
        // getCustomLibrary still lead to the libraries in use.
        for (auto& entry : m_customLibrary) {
            entry.second->reset();
        }
    }
    m_failed.clear();
}

// The log gets the masked address, while the failure is kept under the full name, which hasFailed
// and getFailReason must be given. A second failure of the same name replaces the first one's
// reason.
void Assets::addFail(std::string name, std::optional<std::string> reason) {
    std::string text = reason.value_or("unknow");
    // Logged before the insertion below, which moves both strings away.
    Monitoring::log(
        Criticality::error,
        formatText("This Assets failed at loading : {}, reason : {}", platform::net::maskedAddress(name), text),
        "assets");
    m_failed.insert_or_assign(std::move(name), std::move(text));
}

// A name without a failure is left alone, so callers need not ask hasFailed first.
void Assets::removeFail(std::string_view name) {
    if (const auto found = m_failed.find(name); found != m_failed.end()) {
        m_failed.erase(found);
    }
}

bool Assets::hasFailed(std::string_view name) const {
    return m_failed.contains(name);
}

std::optional<std::string> Assets::getFailReason(std::string_view name) const {
    const auto found = m_failed.find(name);
    return found == m_failed.end() ? std::nullopt : std::optional<std::string>(found->second);
}

void Assets::addBitmapData(std::string name, std::shared_ptr<BitmapData> bitmap) {
    m_bitmapDataLib.add(std::move(name), std::move(bitmap), eraseOnAdd);
}

void Assets::addBytesData(std::string name, std::shared_ptr<ByteArray> bytes) {
    m_bytesLib.add(std::move(name), std::move(bytes), eraseOnAdd);
}

void Assets::addSound(std::string name, std::shared_ptr<SoundData> sound) {
    m_soundLib.add(std::move(name), std::move(sound), eraseOnAdd);
}

void Assets::addSwf(std::string name, std::shared_ptr<SwfData> swf) {
    m_swfLib.add(std::move(name), std::move(swf), eraseOnAdd);
}

void Assets::addRawText(std::string name, std::string text) {
    m_rawTextLib.add(std::move(name), std::move(text), eraseOnAdd);
}

void Assets::addZip(std::string name, std::shared_ptr<ZipData> zip) {
    m_zipLib.add(std::move(name), std::move(zip), eraseOnAdd);
}

void Assets::addOther(std::string name, AssetValue data) {
    m_otherLib.add(std::move(name), std::move(data), eraseOnAdd);
}

// Checks the value against the type before storing it: a misfit is logged and dropped, leaving the
// library untouched. Text and the types not tested here take any value.
void Assets::add(std::string name, const AssetValue& data, AssetsType type) {
    bool fitting = true;
    if (type == AssetsType::bitmapData) {
        fitting = fits<BitmapData>(data);
    } else if (type == AssetsType::bytes) {
        fitting = fits<ByteArray>(data);
    } else if (type == AssetsType::sound) {
        fitting = fits<SoundData>(data);
    } else if (type == AssetsType::swf) {
        fitting = fits<SwfData>(data);
    } else if (type == AssetsType::zip) {
        fitting = fits<ZipData>(data);
    }
    if (!fitting) {
        Monitoring::log(Criticality::error,
                        formatText("Asset \"{}\" is not of the type {} and is not stored.", name, type.toString()),
                        "assets");
        return;
    }
    // The text library is given texts, so another object is stored as its description, such as
    // "[object Name]". None stays none: converted, it would become the text "null" and getRawText
    // would return that instead of nothing.
    const AssetValue stored = type == AssetsType::text && !data.isNone() ? AssetValue(data.toString()) : data;
    getLibFromType(type).add(std::move(name), stored, eraseOnAdd);
}

std::shared_ptr<BitmapData> Assets::getBitmapData(std::string_view name) const {
    return m_bitmapDataLib.get(name).as<BitmapData>();
}

std::shared_ptr<ByteArray> Assets::getBytesData(std::string_view name) const {
    return m_bytesLib.get(name).as<ByteArray>();
}

std::shared_ptr<SoundData> Assets::getSound(std::string_view name) const {
    return m_soundLib.get(name).as<SoundData>();
}

std::shared_ptr<SwfData> Assets::getSwf(std::string_view name) const {
    return m_swfLib.get(name).as<SwfData>();
}

// Copies the text out, so the result does not depend on the library keeping its entry. An empty
// text is still a result; only a value that is not a text gives nothing.
std::optional<std::string> Assets::getRawText(std::string_view name) const {
    const AssetValue value = m_rawTextLib.get(name);
    const std::string* text = value.text();
    return text == nullptr ? std::nullopt : std::optional<std::string>(*text);
}

std::shared_ptr<ZipData> Assets::getZip(std::string_view name) const {
    return m_zipLib.get(name).as<ZipData>();
}

AssetValue Assets::getOther(std::string_view name) const {
    return m_otherLib.get(name);
}

AssetValue Assets::get(std::string_view name, AssetsType type) const {
    return getLibFromType(type).get(name);
}

// Shares the const overload's switch. The cast only takes back the const that as_const added, as
// this overload runs on an object that is not const.
AssetsLibrary& Assets::getLibFromType(AssetsType type) {
    return const_cast<AssetsLibrary&>(std::as_const(*this).getLibFromType(type));
}

const AssetsLibrary& Assets::getLibFromType(AssetsType type) const {
    switch (type.index()) {
        case AssetsType::bitmapData.index():
            return m_bitmapDataLib;
        case AssetsType::bytes.index():
            return m_bytesLib;
        case AssetsType::sound.index():
            return m_soundLib;
        case AssetsType::swf.index():
            return m_swfLib;
        case AssetsType::text.index():
            return m_rawTextLib;
        case AssetsType::zip.index():
            return m_zipLib;
        // Any type without a case of its own shares the library of getOther and addOther.
        default:
            return m_otherLib;
    }
}

// With a type, only that type's library is asked. Custom libraries have no type here, so their
// assets are found only when none is given.
bool Assets::exists(std::string_view name, std::optional<AssetsType> type) const {
    if (type) {
        return getLibFromType(*type).exists(name);
    }
    for (const AssetsLibrary* library :
         {&m_bitmapDataLib, &m_zipLib, &m_swfLib, &m_bytesLib, &m_soundLib, &m_rawTextLib, &m_otherLib}) {
        if (library->exists(name)) {
            return true;
        }
    }
    for (const auto& entry : m_customLibrary) {
        if (entry.second->exists(name)) {
            return true;
        }
    }
    return false;
}

void Assets::addCustomLibrary(ClassKey cls, std::shared_ptr<AssetsLibrary> library) {
    // Refused here because reset and exists call the stored libraries without a null check.
    if (library == nullptr) {
        Monitoring::log(Criticality::error, formatText("No library given for the class {}.", cls.name()), "assets");
        return;
    }
    // The first library of a class stays: a later one is ignored without a log entry, whether the
    // first was given here or made by addCustom.
    if (!m_customLibrary.exists(cls)) {
        m_customLibrary.set(cls, std::move(library));
    }
}

// The class's library is made on its first asset, so addCustomLibrary is needed only to supply a
// particular one, and must then come first.
void Assets::addCustom(ClassKey cls, std::string name, AssetValue data) {
    if (!m_customLibrary.exists(cls)) {
        m_customLibrary.set(cls, std::make_shared<AssetsLibrary>());
    }
    (*m_customLibrary.get(cls))->add(std::move(name), std::move(data), eraseOnAdd);
}

std::shared_ptr<AssetsLibrary> Assets::getCustomLibrary(ClassKey cls) const {
    const auto* library = m_customLibrary.get(cls);
    return library == nullptr ? nullptr : *library;
}

// A class without a library gives none and, unlike in addCustom, gets no library by being asked
// for.
AssetValue Assets::getCustom(ClassKey cls, std::string_view name) const {
    const auto library = getCustomLibrary(cls);
    return library == nullptr ? AssetValue() : library->get(name);
}

void Assets::debugShowAllAssets() const {
    const std::pair<std::string_view, const AssetsLibrary*> libraries[] = {
        {"====bitmapData====", &m_bitmapDataLib}, {"====bytes====", &m_bytesLib},
        {"====sound====", &m_soundLib},           {"====swf====", &m_swfLib},
        {"====text====", &m_rawTextLib},          {"====zip====", &m_zipLib},
        {"====other======", &m_otherLib}};
    // One entry a library, its names on the heading's line: a log entry is one line.
    for (const auto& [heading, library] : libraries) {
        std::string text(heading);
        // A space follows the heading and commas part the names after it: "====swf==== a, b". An
        // empty library still logs its bare heading.
        const char* separator = " ";
        for (const std::string& name : library->getAllRegisterAssets()) {
            text.append(separator).append(name);
            separator = ", ";
        }
        Monitoring::log(Criticality::info, text, "assets", "debug");
    }
}

} // namespace quorvent::assets
