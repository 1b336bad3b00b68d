#pragma once

#include "quorvent/iso/composition/utils/CompositionManager.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::iso::composition::components {

// The elements an entity has chosen and the elements it shows, under its model's rules: choosing an
// element drops the chosen ones it excludes (persistent ones stay), persistent elements show while
// usePersistent holds, and with usePriority the shown elements stay sorted by descending priority.
// Every chosen element is shown; every shown element is chosen or persistent.
class Composition {
public:
    // Shared by every entity of the model.
    std::shared_ptr<utils::CompositionManager> manager;
    // Raised whenever activeElements changed; lowered by the composition system once it passed them on.
    bool changed = false;
    // In composition order: the first is composed first (underneath, with the simple composer).
    std::vector<std::string> activeElements;

    // Without elements it chooses the first available of "Perso", "Phon001" and "phon001", else the
    // first available element. A null manager is logged and replaced by an empty one.
    Composition(std::shared_ptr<utils::CompositionManager> manager, bool usePriority, bool usePersistent,
                const std::optional<std::vector<std::string>>& elements = std::nullopt);

    // Negative when a goes first: the manager's priority of b minus that of a.
    [[nodiscard]] std::int32_t sortElement(std::string_view a, std::string_view b) const;
    void showPersistents();
    bool set_usePriority(bool value);
    bool set_usePersistent(bool value);
    // False when the element is not chosen; a persistent one that was chosen is hidden too.
    bool removeElement(std::string_view name);
    [[nodiscard]] bool get_usePriority() const { return m_usePriority; }
    [[nodiscard]] bool get_usePersistent() const { return m_usePersistent; }
    void filterExcludedElems(std::string_view name);
    void addToChoosen(const std::string& name);
    void addToActive(const std::string& name, bool sort);
    // False, with an error, for an element the model does not have.
    bool addElement(const std::string& name);
    [[nodiscard]] const std::vector<std::string>& getChoosenElements() const { return m_choosenElements; }

private:
    // Raises changed when the order changed.
    void sortActive();
    void chooseDefault();

    bool m_usePriority;
    bool m_usePersistent;
    std::vector<std::string> m_choosenElements;
};

} // namespace quorvent::iso::composition::components
