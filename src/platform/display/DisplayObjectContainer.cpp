/*
 * Keeps a container's ordered child list in step with its children's parent and stage links. An
 * add takes the child from its former parent, links and inserts it here, then hands it this
 * container's stage; a removal takes it off the stage first and unlinks it after. Both can run
 * listeners that change the tree, so places and parents are looked up again after such calls.
 * StageChanges::note is told before a removal or a move within the order, and after an insertion.
 */
#include "platform/display/DisplayObjectContainer.h"

#include "platform/display/StageChanges.h"

#include <algorithm>
#include <functional>

namespace platform::display {

DisplayObjectContainer::~DisplayObjectContainer() {
    // No events: listeners would see a half-destroyed parent.
    for (const auto& child : m_children) {
        // Others may still share the child, so it must not keep a pointer to this container.
        child->m_parent = nullptr;
        child->assignStage(nullptr);
    }
}

bool DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    // A child already here does not raise the count: with 3 children, the top is 2 for one of them
    // and 3 for a newcomer.
    const int top = (child && child->m_parent == this) ? numChildren() - 1 : numChildren();
    return addChildAt(std::move(child), top);
}

bool DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    // Adopting an ancestor would close the parent chain into a loop, and walks up it would not
    // end.
    if (!child || index < 0 || index > numChildren() || isSelfOrAncestor(child.get())) {
        return false;
    }
    if (child->m_parent == this) {
        return setChildIndex(child.get(), std::min(index, numChildren() - 1));
    }
    if (child->m_parent != nullptr) {
        child->m_parent->removeChild(child.get());
        // Its removed-from-stage listeners may have placed it again or changed this tree.
        if (child->m_parent != nullptr || isSelfOrAncestor(child.get())) {
            return false;
        }
        // The same listeners may have removed children here, leaving the index past the end.
        index = std::min(index, numChildren());
    }
    child->m_parent = this;
    // Its added-to-stage listeners may take it away again.
    const std::shared_ptr<DisplayObject> added = child;
    m_children.insert(m_children.begin() + index, std::move(child));
    added->setStage(stage());
    StageChanges::note(*added);
    // True even if a listener has taken the child away again by now.
    return true;
}

bool DisplayObjectContainer::isSelfOrAncestor(const DisplayObject* object) const {
    for (const DisplayObject* p = this; p != nullptr; p = p->m_parent) {
        if (p == object) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const DisplayObject* child) {
    // A null or foreign child gives index -1, which removeChildAt answers with null.
    return removeChildAt(getChildIndex(child));
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) {
        return nullptr;
    }
    // This reference keeps the child alive once the list lets go of it.
    std::shared_ptr<DisplayObject> removed = m_children[static_cast<std::size_t>(index)];
    StageChanges::note(*removed);
    // Leaves the stage while still a child, as listeners expect.
    removed->setStage(nullptr);
    // A listener may have taken it away already, or put it elsewhere, where it joins that stage now.
    const int now = getChildIndex(removed.get());
    if (now >= 0) {
        removed->m_parent = nullptr;
        m_children.erase(m_children.begin() + now);
    } else if (removed->m_parent != nullptr) {
        removed->setStage(removed->m_parent->stage());
    }
    return removed;
}

bool DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    const int from = getChildIndex(child);
    if (from < 0 || index < 0 || index >= numChildren()) {
        return false;
    }
    const auto first = m_children.begin();
    if (from != index) {
        StageChanges::note(*first[from]);
    }
    // With A B C D, moving 0 to 2 gives B C A D, and moving 3 to 1 gives A D B C; the children
    // between shift by one place.
    if (from < index) {
        std::rotate(first + from, first + from + 1, first + index + 1);
    } else {
        std::rotate(first + index, first + from, first + from + 1);
    }
    return true;
}

void DisplayObjectContainer::orderChildren(std::span<DisplayObject* const> order) {
    m_orderPlaces.clear();
    for (std::size_t place = 0; place < m_children.size(); ++place) {
        m_orderPlaces.emplace_back(m_children[place].get(), place);
    }
    const auto byObject = [](const auto& entry, const DisplayObject* key) {
        // std::less orders unrelated pointers consistently, which a plain < does not guarantee.
        return std::less<const DisplayObject*>{}(entry.first, key);
    };
    std::sort(m_orderPlaces.begin(), m_orderPlaces.end(),
              [&](const auto& a, const auto& b) { return byObject(a, b.first); });
    m_reordered.clear();
    m_reordered.reserve(m_children.size());
    // Ordered every frame, the children mostly stay where they were: that changes no picture. One that moves
    // changes it only where it lies over or under others.
    const auto place = [this](std::size_t from) {
        // The size of m_reordered is the place the child is about to get. With A B C and the order
        // A, C, A stays at 0 while C (2 to 1) and B (1 to 2) are noted.
        if (from != m_reordered.size()) {
            StageChanges::note(*m_children[from]);
        }
        // The move leaves null behind, which marks the child as placed for both loops below.
        m_reordered.push_back(std::move(m_children[from]));
    };
    for (const DisplayObject* child : order) {
        const auto found = std::lower_bound(m_orderPlaces.begin(), m_orderPlaces.end(), child, byObject);
        // Listed twice, it stays where it was listed first: its place is empty by then.
        if (found != m_orderPlaces.end() && found->first == child && m_children[found->second] != nullptr) {
            place(found->second);
        }
    }
    for (std::size_t from = 0; from < m_children.size(); ++from) {
        if (m_children[from] != nullptr) {
            place(from);
        }
    }
    // Swapping keeps both allocations for the next call.
    m_children.swap(m_reordered);
    m_reordered.clear();
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    // The child is dereferenced here, so it must be alive; orderChildren only compares the
    // addresses it is given.
    if (child == nullptr || child->m_parent != this) {
        return -1;
    }
    const auto it = std::find_if(m_children.begin(), m_children.end(),
                                 [child](const auto& candidate) { return candidate.get() == child; });
    return it == m_children.end() ? -1 : static_cast<int>(it - m_children.begin());
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) {
        return nullptr;
    }
    return m_children[static_cast<std::size_t>(index)];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(std::string_view name) const {
    const auto it =
        std::find_if(m_children.begin(), m_children.end(), [name](const auto& child) { return child->name() == name; });
    return it == m_children.end() ? nullptr : *it;
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    // Climbing from the object costs its depth, not the size of this subtree; null gives false.
    for (const DisplayObject* p = object; p != nullptr; p = p->m_parent) {
        if (p == this) {
            return true;
        }
    }
    return false;
}

void DisplayObjectContainer::becomeStage(StageChanges& changes) {
    // Only the address is kept, so `changes` must outlive its use by this container.
    m_stageChanges = &changes;
    assignStage(this);
}

} // namespace platform::display
