/*
 * Keeps two lists of element names in step, the chosen ones and the active ones, by asking the
 * shared manager about availability, exclusion, persistence and priority. A choice goes through
 * addToChoosen, which records the name, drops the chosen names it excludes, then shows it through
 * addToActive. Persistent elements enter the active list directly and are not recorded as chosen.
 * Edits of the active list raise the changed flag, which nothing here lowers.
 */
#include "quorvent/iso/composition/components/Composition.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quorvent::iso::composition::components {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;

namespace {

bool holds(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool erase(std::vector<std::string>& names, std::string_view name) {
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) {
        return false;
    }
    names.erase(found);
    return true;
}

} // namespace

// Persistent elements are shown before the given ones are added. An absent list picks a default,
// while a list that is present but empty chooses nothing. Names given here skip the availability
// check that addElement makes.
Composition::Composition(std::shared_ptr<utils::CompositionManager> manager, bool usePriority, bool usePersistent,
                         const std::optional<std::vector<std::string>>& elements)
    : manager(std::move(manager)), m_usePriority(usePriority), m_usePersistent(usePersistent) {
    if (this->manager == nullptr) {
        Monitoring::log(Criticality::error, "A Composition needs a composition manager; it has no element.",
                        "composition");
        this->manager = std::make_shared<utils::CompositionManager>("");
    }
    if (m_usePersistent) {
        showPersistents();
    }
    if (!elements) {
        chooseDefault();
        return;
    }
    for (const std::string& name : *elements) {
        addToChoosen(name);
    }
}

// With priorities 5 for a and 2 for b the result is 2 - 5 = -3, so a goes first.
std::int32_t Composition::sortElement(std::string_view a, std::string_view b) const {
    return manager->getPriority(b) - manager->getPriority(a);
}

void Composition::showPersistents() {
    for (const std::string& name : manager->getPersistent().getElements()) {
        // Sorting is put off until all names are in, so the list is sorted once and not after each
        // name.
        addToActive(name, false);
    }
    sortActive();
}

bool Composition::set_usePriority(bool value) {
    if (value != m_usePriority) {
        m_usePriority = value;
        // Switching priority off leaves the current order as it is; only switching it on sorts.
        if (value) {
            sortActive();
        }
    }
    return m_usePriority;
}

bool Composition::set_usePersistent(bool value) {
    if (value == m_usePersistent) {
        return m_usePersistent;
    }
    m_usePersistent = value;
    if (value) {
        showPersistents();
        return m_usePersistent;
    }
    for (const std::string& name : manager->getPersistent().getElements()) {
        // A persistent element that was also chosen stays visible, since its place no longer
        // depends on persistence.
        if (!holds(m_choosenElements, name) && erase(activeElements, name)) {
            changed = true;
        }
    }
    return m_usePersistent;
}

bool Composition::removeElement(std::string_view name) {
    if (!erase(m_choosenElements, name)) {
        return false;
    }
    erase(activeElements, name);
    changed = true;
    return true;
}

void Composition::filterExcludedElems(std::string_view name) {
    // Names are gathered first and erased afterwards, because erasing from m_choosenElements
    // inside the loop over it would invalidate the iterators.
    std::vector<std::string> excluded;
    for (const std::string& element : m_choosenElements) {
        if (!manager->getPersistent().contains(element) && manager->areExclusives(name, element)) {
            excluded.push_back(element);
        }
    }
    for (const std::string& element : excluded) {
        erase(m_choosenElements, element);
        erase(activeElements, element);
    }
    changed = changed || !excluded.empty();
}

void Composition::addToChoosen(const std::string& name) {
    Monitoring::log(Criticality::verbose, formatText("Element \"{}\" added to choosen.", name), "composition");
    if (holds(m_choosenElements, name)) {
        return;
    }
    m_choosenElements.push_back(name);
    // The new name is already in the chosen list here but does not drop itself, as areExclusives
    // is false for equal names. With A and B chosen, adding C that shares a group with B leaves A
    // and C.
    filterExcludedElems(name);
    addToActive(name, true);
}

void Composition::addToActive(const std::string& name, bool sort) {
    // A name that is already shown, such as a persistent one now being chosen, keeps its place and
    // does not raise changed.
    if (holds(activeElements, name)) {
        return;
    }
    activeElements.push_back(name);
    changed = true;
    if (sort && m_usePriority) {
        sortActive();
    }
}

bool Composition::addElement(const std::string& name) {
    if (manager->isAvailable(name)) {
        addToChoosen(name);
        return true;
    }
    Monitoring::log(
        Criticality::error,
        formatText("Trying to add the element \"{}\" but it doesn't exist in composition manager for model \"{}\".",
                   name, manager->modelName),
        "composition");
    return false;
}

void Composition::sortActive() {
    // The copy lets a sort that moves nothing leave changed alone. The stable sort keeps elements
    // of equal priority in the order they were added.
    const std::vector<std::string> before = activeElements;
    std::stable_sort(activeElements.begin(), activeElements.end(),
                     [this](const std::string& a, const std::string& b) { return sortElement(a, b) < 0; });
    changed = changed || before != activeElements;
}

void Composition::chooseDefault() {
    // Matching is case-sensitive, so both spellings are listed. If none is available and the model
    // has no elements, nothing is chosen.
    static constexpr std::array<std::string_view, 3> preferred = {"Perso", "Phon001", "phon001"};
    for (const std::string_view name : preferred) {
        if (manager->isAvailable(name)) {
            addToChoosen(std::string(name));
            return;
        }
    }
    if (!manager->getAvailableElements().empty()) {
        addToChoosen(manager->getAvailableElements().front());
    }
}

} // namespace quorvent::iso::composition::components
