#pragma once

#include "quorvent/scripts/ScriptValue.h"
#include "quorvent/scripts/actions/Action.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace scenarioScript {

// An input that is an array of script objects of one class, in the scenario's order; an element the
// scenario leaves null stays null.
template <class T>
struct ArrayOf {
    std::vector<std::shared_ptr<T>> elements;
};

// The base of the game's script actions. A scenario makes one by its dotted class name without arguments;
// the subclass passes its short class name as the action's name and the field name of each input. The
// scenario's parameter I is stored as an Inputs...[I] (a value of another class is the TypeError thrown to
// the parser); any other index goes to parametersError. Inputs are read when the action runs, never when
// they are given, and the action ends by dispatching `completed`, at once or from a callback:
//     class ListSize : public GameAction<ListOfPOIValue, IntValue> {
//         ListSize() : GameAction("ListSize", {"m_poiList", "m_outSize"}) {}
//         void executeSpecific() override {
//             if (inputsGiven()) { input<1>()->setValue(...); }
//             completed.dispatch();
//         }
//     };
// An input that the scenario gives as an array of objects is an ArrayOf<T>.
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
        return ((index == static_cast<std::int32_t>(I) && (std::get<I>(m_inputs) = read<Inputs>(value), true)) || ...);
    }
    template <std::size_t... I>
    bool allGiven(std::index_sequence<I...>) const {
        // Every input is checked, so that each missing one is told.
        return (static_cast<int>(hasInput(std::get<I>(m_inputs), m_names[I])) & ... & 1) != 0;
    }
    template <std::size_t... I>
    void putInputs(NodeData& data, std::index_sequence<I...>) const {
        (putField(data, std::string(m_names[I]), logged(std::get<I>(m_inputs))), ...);
    }

    template <class T>
    struct Elements {
        using type = void;
    };
    template <class T>
    struct Elements<ArrayOf<T>> {
        using type = T;
    };
    template <class T>
    static std::shared_ptr<T> read(const quorvent::scripts::ScriptValue& value) {
        using Element = typename Elements<T>::type;
        if constexpr (std::is_void_v<Element>) {
            return value.template objectAs<T>();
        } else {
            auto objects = value.template objectsAs<Element>();
            return objects ? std::make_shared<T>(T{std::move(*objects)}) : nullptr;
        }
    }
    template <class T>
    static quorvent::scripts::ScriptValue logged(const std::shared_ptr<T>& input) {
        return input;
    }
    template <class T>
    static quorvent::scripts::ScriptValue logged(const std::shared_ptr<ArrayOf<T>>& input) {
        if (!input) {
            return nullptr;
        }
        return quorvent::scripts::ScriptValue::Array(input->elements.begin(), input->elements.end());
    }

    std::tuple<std::shared_ptr<Inputs>...> m_inputs;
    Names m_names;
};

} // namespace scenarioScript
