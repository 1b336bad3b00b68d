#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>

namespace platform::display {

DisplayObjectContainer::~DisplayObjectContainer() {
    for (const auto& child : m_children) {
        child->m_parent = nullptr;
        child->setStage(nullptr);
    }
}

bool DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    const int top = (child && child->m_parent == this) ? numChildren() - 1 : numChildren();
    return addChildAt(std::move(child), top);
}

bool DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!child || index < 0 || index > numChildren()) {
        return false;
    }
    for (const DisplayObject* p = this; p != nullptr; p = p->m_parent) {
        if (p == child.get()) {
            return false;
        }
    }
    if (child->m_parent == this) {
        return setChildIndex(child.get(), std::min(index, numChildren() - 1));
    }
    if (child->m_parent != nullptr) {
        child->m_parent->removeChild(child.get());
    }
    child->m_parent = this;
    child->setStage(stage());
    m_children.insert(m_children.begin() + index, std::move(child));
    return true;
}

void DisplayObjectContainer::detach(std::size_t index) {
    DisplayObject& child = *m_children[index];
    child.m_parent = nullptr;
    child.setStage(nullptr);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const DisplayObject* child) {
    return removeChildAt(getChildIndex(child));
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) {
        return nullptr;
    }
    const auto position = static_cast<std::size_t>(index);
    detach(position);
    std::shared_ptr<DisplayObject> removed = std::move(m_children[position]);
    m_children.erase(m_children.begin() + index);
    return removed;
}

bool DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    const int from = getChildIndex(child);
    if (from < 0 || index < 0 || index >= numChildren()) {
        return false;
    }
    const auto first = m_children.begin();
    if (from < index) {
        std::rotate(first + from, first + from + 1, first + index + 1);
    } else {
        std::rotate(first + index, first + from, first + from + 1);
    }
    return true;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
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
    const auto it = std::find_if(m_children.begin(), m_children.end(),
                                 [name](const auto& child) { return child->name() == name; });
    return it == m_children.end() ? nullptr : *it;
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* p = object; p != nullptr; p = p->m_parent) {
        if (p == this) {
            return true;
        }
    }
    return false;
}

void DisplayObjectContainer::becomeStage() { setStage(this); }

void DisplayObjectContainer::setStage(DisplayObjectContainer* stage) {
    DisplayObject::setStage(stage);
    for (const auto& child : m_children) {
        child->setStage(stage);
    }
}

}  // namespace platform::display
