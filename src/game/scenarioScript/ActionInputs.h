#pragma once

#include "quorvent/scripts/ScriptValue.h"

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

// The scenario's inputs of an action whose class derives from Base (an Action): parameter I is stored as an
// Inputs...[I] (a value of another class is the TypeError thrown to the parser; an ArrayOf<T> input as its
// list of T objects), any other index goes to parametersError. GameAction is the usual form; an action over another
// base of the game's (the web page actions) uses this directly.
template <class Base, class... Inputs>
class ActionInputs : public Base {
public:
    static constexpr std::size_t inputCount = sizeof...(Inputs);
    using Names = std::array<std::string_view, inputCount>;

    void setParameter(std::int32_t index, const quorvent::scripts::ScriptValue& value) override {
        if (!storeInput(index, value, std::index_sequence_for<Inputs...>{})) {
            this->parametersError(index, value);
        }
    }

    // Expires with the action: a callback holds the action through a platform::events::WatchedPtr, as the
    // scenario's module may go first.
    [[nodiscard]] std::weak_ptr<const void> presence() const { return m_presence; }

protected:
    // The field name of each input, then what Base is made with.
    template <class... BaseArguments>
    explicit ActionInputs(Names names, BaseArguments&&... baseArguments)
        : Base(std::forward<BaseArguments>(baseArguments)...), m_names(names) {}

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

    void addNodeData(typename Base::NodeData& data) const override {
        Base::addNodeData(data);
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
        return (static_cast<int>(this->hasInput(std::get<I>(m_inputs), m_names[I])) & ... & 1) != 0;
    }
    template <std::size_t... I>
    void putInputs(typename Base::NodeData& data, std::index_sequence<I...>) const {
        (this->putField(data, std::string(m_names[I]), inputs::Stored<Inputs>::logged(std::get<I>(m_inputs))), ...);
    }

    std::tuple<typename inputs::Stored<Inputs>::Type...> m_inputs;
    Names m_names;
    std::shared_ptr<const int> m_presence = std::make_shared<const int>(0);
};

} // namespace scenarioScript
