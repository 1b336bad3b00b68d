#pragma once

#include "quorvent/assets/AssetValue.h"
#include "quorvent/assets/Fwd.h"
#include "quorvent/assets/extractor/BytesExtractor.h"
#include "quorvent/assets/extractor/Fwd.h"
#include "quorvent/iso/model/descriptor/resource/IResourceReader.h"
#include "quorvent/iso/model/storer/method/IStoringMethod.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace quorvent::iso::model::storer {

// Carries archive entries into a model: extracts one, reads its name for the storing method and hands
// the data over. Every entry gets exactly one answer: images (gif, jpg, jpeg, png) and clip libraries
// are decoded and answered between frames, clip packages (".clip" archives) are read and everything
// else is handed on as raw bytes within the call.
class ModelStorer {
public:
    using OnSuccess = std::function<void()>;
    using OnFail = std::function<void(const std::string& message)>;

    ModelStorer(std::shared_ptr<descriptor::resource::IResourceReader> reader,
                std::shared_ptr<method::IStoringMethod> method);
    virtual ~ModelStorer();
    ModelStorer(const ModelStorer&) = delete;
    ModelStorer& operator=(const ModelStorer&) = delete;

    // Stores data already extracted for the resource name. Either callback may be empty: a failure then
    // goes to the log.
    virtual void store(const std::string& name, const assets::AssetValue& data, const OnSuccess& onSuccess,
                       const OnFail& onFail);
    void setStoringMethod(std::shared_ptr<method::IStoringMethod> method);
    void setResReader(std::shared_ptr<descriptor::resource::IResourceReader> reader);
    void extractAndStore(const assets::ZipData& zip, const std::string& name, OnSuccess onSuccess, OnFail onFail);

    // The resource as storing methods take it: std::shared_ptr of its class, empty for none.
    static std::any storable(const assets::AssetValue& data);

protected:
    // Hands one answer to the callbacks, or logs a failure nobody listens to.
    static void answer(bool stored, const std::string& failure, const OnSuccess& onSuccess, const OnFail& onFail);

    std::shared_ptr<descriptor::resource::IResourceReader> m_reader;
    std::shared_ptr<method::IStoringMethod> m_method;

private:
    // Reads the extracted bytes of a ".clip" entry as a clip package and hands that on to `stored`; an
    // unreadable package is a failure answer.
    static std::function<void(const assets::AssetValue&)> clipPackageOf(
        const std::string& name, std::function<void(const assets::AssetValue&)> stored, OnFail onFail);
    // Lets go of an extractor that answered; its loader may still be inside its own signal, so the
    // extractor lives on until the next gap between frames.
    void finishDecoding(const assets::extractor::GenericExtractor* extractor);

    std::shared_ptr<assets::extractor::BytesExtractor> m_bytesExtractor;
    std::map<const assets::extractor::GenericExtractor*, std::shared_ptr<assets::extractor::GenericExtractor>>
        m_decoding;
};

} // namespace quorvent::iso::model::storer
