/*
 * Stores one resource of a composed model through one of two methods, chosen by whether its name
 * reads as colour. The inherited extractAndStore ends in this store override, which reads the name
 * with m_reader, picks the method and gives the outcome to answer. Without a reader or a colour
 * method, depth resources are refused too.
 */
#include "quorvent/iso/model/storer/CompModelStorer.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/tools/container/Pool.h"

#include <utility>

namespace quorvent::iso::model::storer {

using platform::ecma::formatText;
using tools::container::Pool;

CompModelStorer::CompModelStorer(std::shared_ptr<descriptor::resource::IResourceReader> reader,
                                 std::shared_ptr<method::IStoringMethod> colourMethod,
                                 std::shared_ptr<method::IStoringMethod> depthMethod)
    : ModelStorer(std::move(reader), std::move(colourMethod)), m_depthMethod(std::move(depthMethod)) {}

void CompModelStorer::store(const std::string& name, const assets::AssetValue& data, const OnSuccess& onSuccess,
                            const OnFail& onFail) {
    bool stored = false;
    if (m_reader != nullptr && m_method != nullptr) {
        auto info = Pool::get<StoringInfo>();
        const StoringType& colourType = m_method->getStoringType();
        m_reader->fillInfo(name, colourType, *info);
        // The colour reading comes first because it tells whether the resource is colour. If
        // colour takes spritesheet and depth takes frame, a depth name is read again for frame;
        // with equal types the first reading serves.
        method::IStoringMethod* chosen = m_method.get();
        if (!info->isColor) {
            chosen = m_depthMethod.get();
            if (chosen != nullptr && chosen->getStoringType() != colourType) {
                m_reader->fillInfo(name, chosen->getStoringType(), *info);
            }
        }
        stored = chosen != nullptr && chosen->store(*info, storable(data));
        Pool::release(info);
    }
    answer(stored,
           formatText("The resource \"{}\" cannot be stored because both color and depth store methods failed.", name),
           onSuccess, onFail);
}

} // namespace quorvent::iso::model::storer
