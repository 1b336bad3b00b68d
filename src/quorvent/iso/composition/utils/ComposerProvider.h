#pragma once

#include "quorvent/iso/composition/utils/SimpleComposer.h"
#include "quorvent/iso/composition/utils/layer/ZLayerComposer.h"
#include "quorvent/iso/composition/utils/zmap/ZMapComposer.h"
#include "quorvent/tools/provider/IProvider.h"

#include <memory>

namespace quorvent::iso::composition::utils {

// The composers handed to composed animations: by default one shared composer of each kind.
class ComposerProvider {
public:
    template <class T>
    using Provider = std::shared_ptr<tools::provider::IProvider<T>>;

    // A null provider is replaced by one of a new composer of its kind.
    explicit ComposerProvider(Provider<SimpleComposer> simpleProvider = nullptr,
                              Provider<zmap::ZMapComposer> zmapProvider = nullptr,
                              Provider<layer::ZLayerComposer> zlayerProvider = nullptr);

    // Made on first use with the default providers.
    static const std::shared_ptr<ComposerProvider>& defaultInstance();

    // A null provider is ignored.
    void setZMapProvider(Provider<zmap::ZMapComposer> provider);
    void setZLayerProvider(Provider<layer::ZLayerComposer> provider);
    void setSimpleProvider(Provider<SimpleComposer> provider);
    [[nodiscard]] std::shared_ptr<zmap::ZMapComposer> getZMap() const { return m_zmapComposerProv->get(); }
    [[nodiscard]] std::shared_ptr<layer::ZLayerComposer> getZLayer() const { return m_zlayerComposerProv->get(); }
    [[nodiscard]] std::shared_ptr<SimpleComposer> getSimple() const { return m_simpleComposerProv->get(); }
    static Provider<zmap::ZMapComposer> defaultZMap();
    static Provider<layer::ZLayerComposer> defaultZLayer();
    static Provider<SimpleComposer> defaultSimple();

private:
    Provider<zmap::ZMapComposer> m_zmapComposerProv;
    Provider<layer::ZLayerComposer> m_zlayerComposerProv;
    Provider<SimpleComposer> m_simpleComposerProv;
};

} // namespace quorvent::iso::composition::utils
