/*
 * Extracts archive entries and passes their data to the storing method, together with the reading
 * of the entry's name. extractAndStore picks a path by extension: clip packages are converted,
 * images and swf files decoded, before the virtual store takes them, and success or failure ends
 * in answer. m_decoding owns the extractor of a running decode until it answers. The callbacks
 * hold a bare this, so the storer must outlive the extractions it started.
 */
#include "quorvent/iso/model/storer/ModelStorer.h"

#include "platform/MainLoop.h"
#include "platform/display/ClipPackage.h"
#include "platform/display/Fwd.h"
#include "platform/ecma/FormatText.h"
#include "platform/utils/ByteArray.h"
#include "quorvent/assets/ClipArchive.h"
#include "quorvent/assets/SwfData.h"
#include "quorvent/assets/ZipData.h"
#include "quorvent/assets/extractor/GenericExtractor.h"
#include "quorvent/assets/loader/LoaderProvider.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/tools/container/Pool.h"
#include "quorvent/tools/file/PathTools.h"

#include <utility>

namespace quorvent::iso::model::storer {

using assets::AssetValue;
using assets::extractor::GenericExtractor;
using platform::ecma::formatText;
using tools::container::Pool;

namespace {

bool isDecoded(const std::string& extension) {
    return extension == "gif" || extension == "jpg" || extension == "jpeg" || extension == "png" || extension == "swf";
}

} // namespace

ModelStorer::ModelStorer(std::shared_ptr<descriptor::resource::IResourceReader> reader,
                         std::shared_ptr<method::IStoringMethod> method)
    : m_reader(std::move(reader)),
      m_method(std::move(method)),
      m_bytesExtractor(std::make_shared<assets::extractor::BytesExtractor>()) {}

ModelStorer::~ModelStorer() = default;

// An entry still decoding is stored with the method set when its data arrives, not with the one
// set when its extraction began. A null method turns each later store into a failure answer.
void ModelStorer::setStoringMethod(std::shared_ptr<method::IStoringMethod> method) {
    m_method = std::move(method);
}

void ModelStorer::setResReader(std::shared_ptr<descriptor::resource::IResourceReader> reader) {
    m_reader = std::move(reader);
}

void ModelStorer::extractAndStore(const assets::ZipData& zip, const std::string& name, OnSuccess onSuccess,
                                  OnFail onFail) {
    // onFail is copied here because the success path needs it too, for data that arrives but
    // cannot be stored.
    auto fail = [onFail](const std::optional<std::string>& reason) {
        answer(false, reason.value_or("extraction failed"), nullptr, onFail);
    };
    auto stored = [this, name, onSuccess = std::move(onSuccess), onFail](const AssetValue& data) {
        store(name, data, onSuccess, onFail);
    };
    const std::string extension = tools::file::PathTools::getExtension(name);
    if (extension == assets::ClipArchive::extension) {
        zip.extract(name, m_bytesExtractor.get(), clipPackageOf(name, std::move(stored), onFail), std::move(fail));
        return;
    }
    if (!isDecoded(extension)) {
        zip.extract(name, m_bytesExtractor.get(), std::move(stored), std::move(fail));
        return;
    }
    auto extractor = std::make_shared<GenericExtractor>(assets::loader::LoaderProvider::get(name));
    // The raw pointer is the map key and lets the callbacks name the extractor without owning it.
    // The entry goes in before extract starts, so that an answer given within the call would still
    // find it.
    const GenericExtractor* key = extractor.get();
    m_decoding.emplace(key, extractor);
    zip.extract(
        name, extractor.get(),
        [this, key, stored = std::move(stored)](const AssetValue& data) {
            // Settles the map before the data goes on, so a callback that starts another
            // extraction meets no entry of this one.
            finishDecoding(key);
            stored(data);
        },
        [this, key, fail = std::move(fail)](const std::optional<std::string>& reason) {
            finishDecoding(key);
            fail(reason);
        });
}

std::function<void(const AssetValue&)> ModelStorer::clipPackageOf(const std::string& name,
                                                                  std::function<void(const AssetValue&)> stored,
                                                                  OnFail onFail) {
    return [name, stored = std::move(stored), onFail = std::move(onFail)](const AssetValue& data) {
        const auto bytes = data.as<platform::utils::ByteArray>();
        // Stays the reason when the data is not a ByteArray, since read is not called then.
        std::string error = "no bytes";
        auto package = bytes == nullptr ? nullptr : assets::ClipArchive::read(*bytes, error);
        if (package == nullptr) {
            answer(false,
                   platform::ecma::formatText("The clip package {} cannot be read: {}.", platform::ecma::inQuotes(name),
                                              error),
                   nullptr, onFail);
            return;
        }
        stored(AssetValue(std::move(package)));
    };
}

void ModelStorer::finishDecoding(const GenericExtractor* extractor) {
    const auto found = m_decoding.find(extractor);
    if (found == m_decoding.end()) {
        return;
    }
    // Moving the pointer out leaves an empty entry, which has to be erased as well: emplace would
    // not replace it if a later extractor got the same address, and that extractor would have no
    // owner once extractAndStore returned.
    platform::MainLoop::instance().releaseLater(std::move(found->second));
    m_decoding.erase(found);
}

void ModelStorer::store(const std::string& name, const AssetValue& data, const OnSuccess& onSuccess,
                        const OnFail& onFail) {
    bool stored = false;
    if (m_reader != nullptr && m_method != nullptr) {
        auto info = Pool::get<StoringInfo>();
        m_reader->fillInfo(name, m_method->getStoringType(), *info);
        stored = m_method->store(*info, storable(data));
        // Given back before answer runs, so a callback that stores another resource can already
        // reuse the pooled info.
        Pool::release(info);
    }
    answer(stored, formatText("The resource \"{}\" cannot be stored because store method failed.", name), onSuccess,
           onFail);
}

// The failure text is used only when stored is false; a success without a callback passes
// silently.
void ModelStorer::answer(bool stored, const std::string& failure, const OnSuccess& onSuccess, const OnFail& onFail) {
    if (stored) {
        if (onSuccess) {
            onSuccess();
        }
    } else if (onFail) {
        onFail(failure);
    } else {
        monitoring::Monitoring::log(monitoring::Criticality::error, failure, "assets", "", "");
    }
}

// The first class that matches wins. A storing method has to ask the any for the exact type put
// in, such as a shared_ptr to BitmapData; text goes in as a std::string copy, not as a pointer.
std::any ModelStorer::storable(const AssetValue& data) {
    if (auto bitmap = data.as<platform::display::BitmapData>()) {
        return bitmap;
    }
    if (auto bytes = data.as<platform::utils::ByteArray>()) {
        return bytes;
    }
    if (auto clip = data.as<platform::display::ClipPackage>()) {
        return clip;
    }
    if (auto swf = data.as<assets::SwfData>()) {
        return swf;
    }
    if (const std::string* text = data.text()) {
        return *text;
    }
    return {};
}

} // namespace quorvent::iso::model::storer
