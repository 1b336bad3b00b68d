/*
 * Numbers characters and depth lines in drawing order, anew in each update. Both lists come from
 * the engine in addToEngine, which must run before an update because both updates read them. Lines
 * are sorted only when one is added or forceSort is called, while characters are ordered in every
 * update. For each line, its scale is first brought up to date, then the characters found behind
 * it are numbered, then the line itself; characters left after the last line get the highest
 * numbers.
 */
#include "quorvent/iso/depth/DepthSortSystem.h"

#include "quorvent/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvent::iso::depth {

using nodes::IsoDepthNode;
using nodes::LineBreakNode;
using tools::math::Point;

// Depths 5.9 and 5.0 give 0, while 7.2 and 5.0 give 2. NaN, as from infinity minus infinity,
// becomes 0 because it has no integer value to convert to.
std::int32_t DepthSortSystem::compareDepths(double a, double b) {
    const double difference = std::trunc(a - b);
    if (std::isnan(difference)) {
        return 0;
    }
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(difference, low, high));
}

void DepthSortSystem::update(double) {
    if (useComplexDepthSort) {
        complexUpdate();
    } else {
        simpleUpdate();
    }
}

void DepthSortSystem::removeFromEngine(core::Engine&) {
    m_isoDepthList = nullptr;
    if (m_lineBreakDepthList != nullptr) {
        m_lineBreakDepthList->nodeAdded.remove(m_onLineAdded);
        m_lineBreakDepthList = nullptr;
    }
}

void DepthSortSystem::addToEngine(core::Engine& engine) {
    m_isoDepthList = &engine.getNodeList<IsoDepthNode>();
    m_lineBreakDepthList = &engine.getNodeList<LineBreakNode>();
    m_lineBreakDepthList->nodeAdded.add(m_onLineAdded);
    forceSort();
}

std::int32_t DepthSortSystem::sortLineBreak(const LineBreakNode* a, const LineBreakNode* b) const {
    return compareDepths(a->depth->getDepth(), b->depth->getDepth());
}

std::int32_t DepthSortSystem::sortIsoDepth(const IsoDepthNode* a, const IsoDepthNode* b) const {
    return compareDepths(a->depth->depth, b->depth->depth);
}

// Walks two sorted lists side by side: with a level line at 20, characters at 10 and 30 get 1 and
// 3 and the line gets 2. The walk stops at the first character in front of a line, so those after
// it wait for a later line too.
void DepthSortSystem::simpleUpdate() {
    m_isoDepthList->insertionSort([this](const IsoDepthNode* a, const IsoDepthNode* b) { return sortIsoDepth(a, b); });
    std::int32_t index = 0;
    IsoDepthNode* node = m_isoDepthList->head();
    for (LineBreakNode* line = m_lineBreakDepthList->head(); line != nullptr; line = line->next) {
        followScale(*line);
        while (node != nullptr && isBehind(*line, *node)) {
            node->display->renderIndex = ++index;
            node = node->next;
        }
        line->display->renderIndex = ++index;
    }
    for (; node != nullptr; node = node->next) {
        node->display->renderIndex = ++index;
    }
}

void DepthSortSystem::lineBreakNodeAdded(LineBreakNode*) {
    m_lineBreakDepthList->insertionSort(
        [this](const LineBreakNode* a, const LineBreakNode* b) { return sortLineBreak(a, b); });
}

void DepthSortSystem::forceSort() {
    m_isoDepthList->mergeSort([this](const IsoDepthNode* a, const IsoDepthNode* b) { return sortIsoDepth(a, b); });
    m_lineBreakDepthList->mergeSort(
        [this](const LineBreakNode* a, const LineBreakNode* b) { return sortLineBreak(a, b); });
}

void DepthSortSystem::complexUpdate() {
    m_waiting.clear();
    for (IsoDepthNode* node = m_isoDepthList->head(); node != nullptr; node = node->next) {
        m_waiting.push_back({node, Point(node->position->coords->x, node->depth->depth)});
    }
    std::int32_t index = 0;
    for (LineBreakNode* line = m_lineBreakDepthList->head(); line != nullptr; line = line->next) {
        followScale(*line);
        components::LineBreakDepth& depthLine = *line->depth;
        const double lineX = line->position->coords->x;
        m_bucket.clear();
        std::size_t kept = 0;
        // Each character is tested by itself, so one in front of the line does not hold back the
        // next. Those that stay are packed to the front of the same vector; kept never passes the
        // position being read, so nothing unread is overwritten.
        for (const Standing& standing : m_waiting) {
            if (depthLine.isBehind(standing.foot, lineX)) {
                m_bucket.push_back(standing);
            } else {
                m_waiting[kept++] = standing;
            }
        }
        m_waiting.resize(kept);
        index = numberByDepth(m_bucket, index);
        line->display->renderIndex = ++index;
    }
    numberByDepth(m_waiting, index);
}

std::int32_t DepthSortSystem::numberByDepth(std::vector<Standing>& group, std::int32_t index) const {
    // Insertion sort: depths under 1 apart compare equal, which is no strict ordering for std::sort.
    for (std::size_t i = 1; i < group.size(); ++i) {
        const Standing standing = group[i];
        std::size_t place = i;
        // Only a strictly smaller depth moves ahead, so equal ones keep their order. Depths 5.0,
        // 3.0, 5.4 after index 4 become 3.0, 5.0, 5.4 with numbers 5, 6, 7.
        while (place > 0 && sortIsoDepth(standing.node, group[place - 1].node) < 0) {
            group[place] = group[place - 1];
            --place;
        }
        group[place] = standing;
    }
    for (const Standing& standing : group) {
        standing.node->display->renderIndex = ++index;
    }
    return index;
}

void DepthSortSystem::followScale(LineBreakNode& line) {
    if (line.depth->dynamicLine) {
        // The vertical scale stays the one the scene gave the line.
        line.depth->setScale(line.display->get_scaleX(), line.depth->getScaleY());
    }
}

bool DepthSortSystem::isBehind(LineBreakNode& line, const IsoDepthNode& node) {
    m_helpPoint.set(node.position->coords->x, node.depth->depth);
    return line.depth->isBehind(m_helpPoint, line.position->coords->x);
}

} // namespace quorvent::iso::depth
