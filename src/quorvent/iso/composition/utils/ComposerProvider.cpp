/*
 * Holds one provider for each kind of composer and keeps all three non-null, which lets the
 * getters use them without a check. Defaults fill the gaps at construction, and the setters refuse
 * null afterwards.
 */
#include "quorvent/iso/composition/utils/ComposerProvider.h"

#include "quorvent/tools/provider/InstanceProvider.h"

#include <utility>

namespace quorvent::iso::composition::utils {

namespace {

// The composer is created together with its provider, not when it is first asked for.
template <class T>
ComposerProvider::Provider<T> newInstanceProvider() {
    return std::make_shared<tools::provider::InstanceProvider<T>>(std::make_shared<T>());
}

} // namespace

// A default composer is built only for an argument that is null, since the conditional evaluates
// just the branch it takes.
ComposerProvider::ComposerProvider(Provider<SimpleComposer> simpleProvider, Provider<zmap::ZMapComposer> zmapProvider,
                                   Provider<layer::ZLayerComposer> zlayerProvider)
    : m_zmapComposerProv(zmapProvider != nullptr ? std::move(zmapProvider) : defaultZMap()),
      m_zlayerComposerProv(zlayerProvider != nullptr ? std::move(zlayerProvider) : defaultZLayer()),
      m_simpleComposerProv(simpleProvider != nullptr ? std::move(simpleProvider) : defaultSimple()) {}

const std::shared_ptr<ComposerProvider>& ComposerProvider::defaultInstance() {
    // The static is initialised once, on the first call, even with several threads. Every caller
    // gets the same object, so a setter called on it affects all of them.
    static const auto instance = std::make_shared<ComposerProvider>();
    return instance;
}

void ComposerProvider::setZMapProvider(Provider<zmap::ZMapComposer> provider) {
    if (provider != nullptr) {
        m_zmapComposerProv = std::move(provider);
    }
}

void ComposerProvider::setZLayerProvider(Provider<layer::ZLayerComposer> provider) {
    if (provider != nullptr) {
        m_zlayerComposerProv = std::move(provider);
    }
}

void ComposerProvider::setSimpleProvider(Provider<SimpleComposer> provider) {
    if (provider != nullptr) {
        m_simpleComposerProv = std::move(provider);
    }
}

ComposerProvider::Provider<zmap::ZMapComposer> ComposerProvider::defaultZMap() {
    return newInstanceProvider<zmap::ZMapComposer>();
}

ComposerProvider::Provider<layer::ZLayerComposer> ComposerProvider::defaultZLayer() {
    return newInstanceProvider<layer::ZLayerComposer>();
}

ComposerProvider::Provider<SimpleComposer> ComposerProvider::defaultSimple() {
    return newInstanceProvider<SimpleComposer>();
}

} // namespace quorvent::iso::composition::utils
