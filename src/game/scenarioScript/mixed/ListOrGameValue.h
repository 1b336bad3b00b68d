#pragma once

#include "game/scenarioScript/minigame/Fwd.h"
#include "game/scenarioScript/poi/Fwd.h"
#include "quorvent/scripts/Component.h"
#include "quorvent/scripts/ScriptValue.h"

#include <cstdint>
#include <memory>

namespace scenarioScript::mixed {

// Either a list of points of interest or a mini-game, never both; neither when the externs file did not
// fill it. Setting one clears the other.
class ListOrGameValue : public quorvent::scripts::Component {
public:
    // Index 0 (a declared initial value) changes nothing; any other index is a parameter error.
    void setParameter(std::int32_t index, const quorvent::scripts::ScriptValue& value) override;
    void setList(std::shared_ptr<poi::ListOfPOIValue> list);
    void setGame(std::shared_ptr<minigame::MiniGameValue> game);
    [[nodiscard]] bool isList() const { return m_list != nullptr; }
    [[nodiscard]] const std::shared_ptr<poi::ListOfPOIValue>& getList() const { return m_list; }
    [[nodiscard]] const std::shared_ptr<minigame::MiniGameValue>& getGame() const { return m_game; }

protected:
    // The list, else the mini-game, else null.
    quorvent::scripts::ScriptValue specificGetValue() const override;
    void addNodeData(NodeData& data) const override;

private:
    std::shared_ptr<poi::ListOfPOIValue> m_list;
    std::shared_ptr<minigame::MiniGameValue> m_game;
};

} // namespace scenarioScript::mixed
