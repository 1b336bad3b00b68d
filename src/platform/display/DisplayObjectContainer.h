#pragma once

#include "platform/display/InteractiveObject.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::display {

// A display object with children; child order is drawing order (index 0 at the bottom). Operations
// that the runtime would refuse with an error return false or null here and change nothing.
class DisplayObjectContainer : public InteractiveObject {
public:
    ~DisplayObjectContainer() override;

    [[nodiscard]] int numChildren() const { return static_cast<int>(m_children.size()); }
    [[nodiscard]] const std::vector<std::shared_ptr<DisplayObject>>& children() const { return m_children; }

    // Adds on top. A child that has a parent (this one included) is moved. Refused for null, this
    // container or one of its ancestors.
    bool addChild(std::shared_ptr<DisplayObject> child);
    // Index in 0..numChildren; for a child already here, the index it ends up at.
    bool addChildAt(std::shared_ptr<DisplayObject> child, int index);
    // The removed child, or null when it is not a child of this container.
    std::shared_ptr<DisplayObject> removeChild(const DisplayObject* child);
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    bool setChildIndex(const DisplayObject* child, int index);
    // Puts the listed children at the bottom in the listed order and the others above them in their order,
    // in one pass however many move. Entries that are not children of this container are skipped.
    void orderChildren(std::span<DisplayObject* const> order);
    // -1 when it is not a child.
    [[nodiscard]] int getChildIndex(const DisplayObject* child) const;
    [[nodiscard]] std::shared_ptr<DisplayObject> getChildAt(int index) const;
    // The lowest child of that name, or null.
    [[nodiscard]] std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;
    // True for this container itself and everything below it.
    [[nodiscard]] bool contains(const DisplayObject* object) const;

    [[nodiscard]] bool mouseChildren() const { return m_mouseChildren; }
    void setMouseChildren(bool v) { m_mouseChildren = v; }
    [[nodiscard]] bool tabChildren() const { return m_tabChildren; }
    void setTabChildren(bool v) { m_tabChildren = v; }

protected:
    DisplayObjectContainer() = default;

    // Makes this container a stage, whose changes are placed in `changes`: it and everything below it report it as
    // their stage (no events).
    void becomeStage(StageChanges& changes);

    [[nodiscard]] const DisplayObjectContainer* asContainer() const override { return this; }

private:
    friend class StageChanges;

    [[nodiscard]] bool isSelfOrAncestor(const DisplayObject* object) const;

    std::vector<std::shared_ptr<DisplayObject>> m_children;
    // orderChildren's working space, kept between calls: a renderer orders its container every frame.
    std::vector<std::pair<const DisplayObject*, std::size_t>> m_orderPlaces;
    std::vector<std::shared_ptr<DisplayObject>> m_reordered;
    bool m_mouseChildren = true;
    bool m_tabChildren = true;
    // A stage's, not owned; null for any other container.
    StageChanges* m_stageChanges = nullptr;
};

} // namespace platform::display
