#include "quorvent/core/entity/Entity.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/tools/container/TextHash.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>

namespace quorvent::core::entity {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;

std::int32_t Entity::nameCount = 0;
bool Entity::nameCountCameRound = false;

namespace {
// Most entities hold a handful of components: room for them at the first one.
constexpr std::size_t firstRoom = 4;
constexpr std::string_view generatedPrefix = "entity";
// "-2147483648"
constexpr std::size_t longestCount = 11;

using GeneratedText = std::array<char, generatedPrefix.size() + longestCount>;

// The prefix, then the number as the runtime writes it.
std::string_view generatedName(std::int32_t number, GeneratedText& text) {
    std::memcpy(text.data(), generatedPrefix.data(), generatedPrefix.size());
    const char* const end = std::to_chars(text.data() + generatedPrefix.size(), text.data() + text.size(), number).ptr;
    return {text.data(), static_cast<std::size_t>(end - text.data())};
}

// The number of a name of the generated form: the prefix, then digits the runtime would write for a whole
// 32-bit number (no sign but a leading minus, no leading zero).
std::optional<std::int32_t> generatedNumber(std::string_view name) {
    if (!name.starts_with(generatedPrefix)) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(generatedPrefix.size());
    std::int32_t number = 0;
    const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    GeneratedText text;
    if (failure != std::errc() || end != digits.data() + digits.size() || generatedName(number, text) != name) {
        return std::nullopt;
    }
    return number;
}

// Spread over the engine's index like hashed texts; one to one, so that the hash keeps the whole number.
std::uint32_t spreadNumber(std::int32_t number) {
    auto spread = static_cast<std::uint32_t>(number);
    spread ^= spread >> 16;
    spread *= 0x7feb352du;
    spread ^= spread >> 15;
    spread *= 0x846ca68bu;
    spread ^= spread >> 16;
    return spread;
}
} // namespace

class Entity::Change {
public:
    // An entity in an engine needs no share of its own (an atomic count): the engine holds it, and hands
    // its share over if a listener takes the entity out. A renaming is a change only while someone hears it.
    explicit Change(Entity& entity, bool renaming = false)
        : m_entity(entity),
          m_kept(entity.m_engine != nullptr ? nullptr
                 : renaming                 ? entity.weak_from_this().lock()
                                            : entity.keptWhileHeard()),
          m_outerEngine(std::exchange(entity.m_changeEngine, entity.m_engine)) {
        ++m_entity.m_changes;
    }
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;
    ~Change() {
        m_entity.m_changeEngine = m_outerEngine;
        if (--m_entity.m_changes == 0 && m_entity.m_keptThroughChange != nullptr) {
            // May be the last share: nothing of the entity is read after it.
            std::exchange(m_entity.m_keptThroughChange, nullptr).reset();
        }
    }

private:
    Entity& m_entity;
    std::shared_ptr<Entity> m_kept;
    Engine* const m_outerEngine;
};

Entity::Entity(std::string_view name) : m_nameHash(hashName(m_name)) {
    init(name);
}

Entity& Entity::init(std::string_view name) {
    if (!name.empty()) {
        set_name(name);
        return *this;
    }
    // Wraps like the 32-bit counter it is.
    nameCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(nameCount) + 1u);
    nameCountCameRound = nameCountCameRound || nameCount == 0;
    if (nameChanged.hasListeners()) {
        GeneratedText text;
        set_name(generatedName(nameCount, text));
        return *this;
    }
    // Nobody hears: the name stays a number until someone reads it.
    m_nameNumber = nameCount;
    m_nameHash = countedHash();
    m_nameWritten = false;
    m_nameCounted = !nameCountCameRound;
    return *this;
}

std::size_t Entity::hashName(std::string_view name) {
    if (const std::optional<std::int32_t> number = generatedNumber(name)) {
        return numberedHashes | spreadNumber(*number);
    }
    const std::size_t hash = tools::container::foldedHash(tools::container::fnv1a(name));
    // Moved off the generated names' hashes.
    return hashTellsName(hash) ? hash ^ (std::size_t{1} << 32) : hash;
}

std::size_t Entity::countedHash() const {
    return numberedHashes | spreadNumber(m_nameNumber);
}

void Entity::writeGeneratedName() const {
    GeneratedText text;
    m_name.assign(generatedName(m_nameNumber, text));
    m_nameWritten = true;
}

const std::string& Entity::set_name(std::string_view value) {
    if (value == name()) {
        return m_name;
    }
    m_nameHash = hashName(value);
    m_nameCounted = false;
    if (!nameChanged.hasListeners()) {
        m_name.assign(value);
        return m_name;
    }
    std::string previousName = std::exchange(m_name, std::string(value));
    {
        const Change change(*this, true);
        nameChanged.dispatch(this, previousName);
    }
    return m_name;
}

std::shared_ptr<Entity> Entity::keptWhileHeard() const {
    if (componentAdded.hasListeners() || componentRemoved.hasListeners()) {
        return std::const_pointer_cast<Entity>(weak_from_this().lock());
    }
    return nullptr;
}

Entity& Entity::store(ClassKey type, std::shared_ptr<void> component) {
    if (!componentAdded.hasListeners() && !componentRemoved.hasListeners() && !has(type)) {
        // Nobody hears and nothing is replaced: no code but this runs until the component is in.
        append(type, std::move(component));
        return *this;
    }
    // A listener may drop the last other owner of this entity while it is being changed.
    const Change change(*this);
    auto found = std::ranges::find(m_components, type, &Stored::type);
    if (found != m_components.end()) {
        remove(type);
        // A listener of that removal may have stored one under the class meanwhile.
        found = std::ranges::find(m_components, type, &Stored::type);
    }
    if (found != m_components.end()) {
        found->component = std::move(component);
    } else {
        append(type, std::move(component));
    }
    componentAdded.dispatch(this, type);
    return *this;
}

void Entity::append(ClassKey type, std::shared_ptr<void>&& component) {
    if (m_components.capacity() == 0) {
        m_components.reserve(firstRoom);
    }
    m_components.push_back(Stored{type, std::move(component)});
}

std::shared_ptr<void> Entity::remove(ClassKey type) {
    auto found = std::ranges::find(m_components, type, &Stored::type);
    if (found == m_components.end()) {
        return nullptr;
    }
    std::shared_ptr<void> removed = std::move(found->component);
    // The last entry fills the gap: the order is unspecified.
    if (found != m_components.end() - 1) {
        *found = std::move(m_components.back());
    }
    m_components.pop_back();
    if (!componentRemoved.hasListeners()) {
        return removed;
    }
    const Change change(*this);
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
    for (const Stored& stored : m_components) {
        components.push_back(stored.component);
    }
    return components;
}

std::vector<ClassKey> Entity::getComponentClasses() const {
    std::vector<ClassKey> classes;
    classes.reserve(m_components.size());
    for (const Stored& stored : m_components) {
        classes.push_back(stored.type);
    }
    return classes;
}

void Entity::leaveEngine() {
    m_engine = nullptr;
    if (m_changes > 0 && m_keptThroughChange == nullptr) {
        m_keptThroughChange = shared_from_this();
    }
}

void Entity::release() {
    componentAdded.removeAll();
    componentRemoved.removeAll();
    nameChanged.removeAll();
    // Dropped after the list is empty, so a component's destructor meets a consistent entity; the list's
    // room is kept for the entity's next life out of the pool.
    auto dropped = std::exchange(m_components, {});
    dropped.clear();
    if (m_components.size() == 0) {
        m_components = std::move(dropped);
    }
}

void Entity::refuseNullComponent() const {
    Monitoring::log(Criticality::warning, formatText("Can't add a null component to the entity \"{}\".", name()),
                    "engine");
}

} // namespace quorvent::core::entity
