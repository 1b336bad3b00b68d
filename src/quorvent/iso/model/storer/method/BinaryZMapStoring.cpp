/*
 * Reads one binary depth map from a resource's bytes and puts it in the composed model, at the
 * frame DepthSlot finds from the name's reading. The slot is looked up first, so bytes without a
 * slot are never parsed.
 */
#include "quorvent/iso/model/storer/method/BinaryZMapStoring.h"

#include "quorvent/iso/model/storer/method/DepthSlot.h"

#include <algorithm>
#include <utility>

namespace quorvent::iso::model::storer::method {

using composition::utils::zmap::ZMap;

BinaryZMapStoring::BinaryZMapStoring(std::shared_ptr<Composed> model, std::int32_t elementNb)
    : StoringMethod(StoringType::frame, tools::container::classKey<platform::utils::ByteArray>(),
                    [this](const StoringInfo& i, const Resource& b) { return storeZMap(i, b); }),
      m_model(std::move(model)),
      m_elementNb(elementNb) {}

bool BinaryZMapStoring::storeZMap(const StoringInfo& info, const Resource& bytes) {
    const auto slot = DepthSlot::of(m_model.get(), info);
    if (!slot) {
        return false;
    }
    // A negative element count is passed on as 0, since the cast alone would turn -1 into
    // 4294967295.
    auto zmap = std::make_shared<ZMap>();
    // A map shorter than its header says was logged by the map; its entry counts as refused.
    if (!zmap->initFromBinary(bytes, static_cast<std::uint32_t>(std::max(0, m_elementNb)), info.suffix != "abszmap")) {
        return false;
    }
    m_model->setData(info.element, *slot, std::move(zmap));
    return true;
}

} // namespace quorvent::iso::model::storer::method
