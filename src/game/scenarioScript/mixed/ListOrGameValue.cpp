/*
 * Holds a list or a mini-game and gives out whichever is set. The two setters keep at most one
 * pointer filled, and specificGetValue relies on that when it tests the list first.
 */
#include "game/scenarioScript/mixed/ListOrGameValue.h"

#include "game/scenarioScript/minigame/MiniGameValue.h"
#include "game/scenarioScript/poi/ListOfPOIValue.h"

#include <utility>

namespace scenarioScript::mixed {

void ListOrGameValue::setParameter(std::int32_t index, const quorvent::scripts::ScriptValue& value) {
    if (index != 0) {
        parametersError(index, value);
    }
}

void ListOrGameValue::setList(std::shared_ptr<poi::ListOfPOIValue> list) {
    // Passing null is allowed and leaves the value empty, since the game is cleared in any case.
    m_list = std::move(list);
    m_game = nullptr;
}

void ListOrGameValue::setGame(std::shared_ptr<minigame::MiniGameValue> game) {
    m_list = nullptr;
    m_game = std::move(game);
}

quorvent::scripts::ScriptValue ListOrGameValue::specificGetValue() const {
    if (m_list != nullptr) {
        return m_list;
    }
    // With neither set, m_game is null here and makes the null result.
    return m_game;
}

void ListOrGameValue::addNodeData(NodeData& data) const {
    Component::addNodeData(data);
    putField(data, "m_list", m_list);
    putField(data, "m_game", m_game);
}

} // namespace scenarioScript::mixed
