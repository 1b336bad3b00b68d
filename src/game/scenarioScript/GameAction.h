#pragma once

#include "quorvent/scripts/ScriptValue.h"
#include "quorvent/scripts/actions/Action.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace scenarioScript {

// An input that is an array of T objects, stored as their list (a null element stays null) or none.
template <class T>
struct ArrayOf {};

namespace inputs {

template <class T>
struct Stored {
    using Type = std::shared_ptr<T>;
    static Type from(const quorvent::scripts::ScriptValue& value) { return value.template objectAs<T>(); }
    static quorvent::scripts::ScriptValue logged(const Type& input) { return input; }
};

template <class T>
struct Stored<ArrayOf<T>> {
    using Type = std::optional<std::vector<std::shared_ptr<T>>>;
    static Type from(const quorvent::scripts::ScriptValue& value) { return value.template objectsAs<T>(); }
    static quorvent::scripts::ScriptValue logged(const Type& input) {
        if (!input) {
            return {};
        }
        return quorvent::scripts::ScriptValue::Array(input->begin(), input->end());
    }
};

} // namespace inputs

// The base of the game's script actions. A scenario makes one by its dotted class name without arguments;
// the subclass passes its short class name as the action's name and the field name of each input. The
// scenario's parameter I is stored as an Inputs...[I] (a value of another class is the TypeError thrown to
// the parser); any other index goes to parametersError. Inputs are read when the action runs, never when
// they are given (an ArrayOf<T> input as its list of T objects), and the action ends by dispatching
// `completed`, at once or from a callback; a callback holds the action through a
// platform::events::WatchedPtr, as the scenario's module may go first:
//     class ListSize : public GameAction<ListOfPOIValue, IntValue> {
//         ListSize() : GameAction("ListSize", {"m_poiList", "m_outSize"}) {}
//         void executeSpecific() override {
//             if (inputsGiven()) { input<1>()->setValue(...); }
//             completed.dispatch();
//         }
//     };
template <class... Inputs>
class GameAction : public quorvent::scripts::actions::Action {
public:
    static constexpr std::size_t inputCount = sizeof...(Inputs);
    using Names = std::array<std::string_view, inputCount>;

    void setParameter(std::int32_t index, const quorvent::scripts::ScriptValue& value) override {
        if (!storeInput(index, value, std::index_sequence_for<Inputs...>{})) {
            parametersError(index, value);
        }
    }

    // Expires with the action.
    [[nodiscard]] std::weak_ptr<const void> presence() const { return m_presence; }

protected:
    GameAction(std::string shortName, Names names) : Action(std::move(shortName)), m_names(names) {}

    template <std::size_t I>
    const auto& input() const {
        return std::get<I>(m_inputs);
    }

    // False, after one error line per input that was never given. With indexes, only those inputs are
    // needed: the others are optional and the action reads them only when set.
    template <std::size_t... Required>
    bool inputsGiven() const {
        if constexpr (sizeof...(Required) == 0) {
            return allGiven(std::index_sequence_for<Inputs...>{});
        } else {
            return allGiven(std::index_sequence<Required...>{});
        }
    }

    void addNodeData(NodeData& data) const override {
        Action::addNodeData(data);
        putInputs(data, std::index_sequence_for<Inputs...>{});
    }

private:
    template <std::size_t... I>
    bool storeInput(std::int32_t index, const quorvent::scripts::ScriptValue& value, std::index_sequence<I...>) {
        return ((index == static_cast<std::int32_t>(I) &&
                 (std::get<I>(m_inputs) = inputs::Stored<Inputs>::from(value), true)) ||
                ...);
    }
    template <std::size_t... I>
    bool allGiven(std::index_sequence<I...>) const {
        // Every input is checked, so that each missing one is told.
        return (static_cast<int>(hasInput(std::get<I>(m_inputs), m_names[I])) & ... & 1) != 0;
    }
    template <std::size_t... I>
    void putInputs(NodeData& data, std::index_sequence<I...>) const {
        (putField(data, std::string(m_names[I]), inputs::Stored<Inputs>::logged(std::get<I>(m_inputs))), ...);
    }

    std::tuple<typename inputs::Stored<Inputs>::Type...> m_inputs;
    Names m_names;
    std::shared_ptr<const int> m_presence = std::make_shared<const int>(0);
};

} // namespace scenarioScript
