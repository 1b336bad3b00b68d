#include "quorvent/core/entity/Entity.h"

#include "platform/ecma/FormatText.h"
#include "platform/ecma/NumberToString.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <utility>

namespace quorvent::core::entity {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;

std::int32_t Entity::nameCount = 0;

Entity::Entity(std::string_view name) {
    init(name);
}

Entity& Entity::init(std::string_view name) {
    if (!name.empty()) {
        set_name(name);
        return *this;
    }
    // Wraps like the 32-bit counter it is.
    nameCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(nameCount) + 1u);
    set_name("entity" + platform::ecma::numberToString(nameCount));
    return *this;
}

const std::string& Entity::set_name(std::string_view value) {
    if (value != m_name) {
        std::string previousName = std::exchange(m_name, std::string(value));
        nameChanged.dispatch(this, previousName);
    }
    return m_name;
}

Entity& Entity::store(ClassKey type, std::shared_ptr<void> component) {
    // A listener may drop the last other owner of this entity while it is being changed.
    auto keepAlive = weak_from_this().lock();
    if (m_components.exists(type)) {
        remove(type);
    }
    m_components.set(type, std::move(component));
    componentAdded.dispatch(this, type);
    return *this;
}

std::shared_ptr<void> Entity::remove(ClassKey type) {
    auto* found = m_components.get(type);
    if (found == nullptr) {
        return nullptr;
    }
    auto keepAlive = weak_from_this().lock();
    std::shared_ptr<void> removed = std::move(*found);
    m_components.remove(type);
    // Listeners that keep views of the entity can still take a share of the component it just dropped.
    const std::optional<Leaving> outer = m_leaving;
    m_leaving = Leaving{type, &removed};
    componentRemoved.dispatch(this, type);
    m_leaving = outer;
    return removed;
}

std::vector<std::shared_ptr<void>> Entity::getComponents() const {
    std::vector<std::shared_ptr<void>> components;
    components.reserve(m_components.size());
    for (const auto& [type, component] : m_components) {
        components.push_back(component);
    }
    return components;
}

std::vector<ClassKey> Entity::getComponentClasses() const {
    return m_components.keys();
}

void Entity::release() {
    componentAdded.removeAll();
    componentRemoved.removeAll();
    nameChanged.removeAll();
    // Dropped after the map is empty, so a component's destructor meets a consistent entity; the map's
    // room is kept for the entity's next life out of the pool.
    auto dropped = std::exchange(m_components, {});
    dropped.clear();
    if (m_components.size() == 0) {
        m_components = std::move(dropped);
    }
}

void Entity::refuseNullComponent() const {
    Monitoring::log(Criticality::warning, formatText("Can't add a null component to the entity \"{}\".", m_name),
                    "engine");
}

} // namespace quorvent::core::entity
