#pragma once

#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/scripts/UnaryFunction.h"
#include "quorvent/scripts/functionString/StringFunction.h"
#include "quorvent/standard/file/configuration/Parameters.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quorvent::scripts {

// A value function that reads the configuration entry whose name a text function gives (input 0,
// "m_paramName"); the name is lower-cased, and the entry is read afresh at every evaluation.
template <class Family>
class GameParameterFunction : public UnaryFunction<Family, functionString::StringFunction> {
protected:
    explicit GameParameterFunction(std::shared_ptr<functionString::StringFunction> name = nullptr)
        : UnaryFunction<Family, functionString::StringFunction>("m_paramName") {
        this->m_input = std::move(name);
    }

    // Fills `entry` with the configuration's text under the name (none when it has no such entry). False,
    // after an error line, when there is no name to read or no configuration.
    bool readEntry(std::optional<std::string>& entry) const {
        const auto name = this->inputValue();
        if (!name) {
            return false;
        }
        const auto key = name->toNullableText();
        if (!key) {
            this->configurationUnread("its name is null");
            return false;
        }
        const auto* parameters = standard::file::configuration::Parameters::global();
        if (parameters == nullptr) {
            this->configurationUnread("there is no configuration");
            return false;
        }
        entry = parameters->getValue(*key);
        return true;
    }

private:
    void configurationUnread(std::string_view reason) const {
        monitoring::Monitoring::log(
            monitoring::Criticality::error,
            platform::ecma::formatText(
                "Script value {} reads no configuration entry: {}, so it gives its neutral value",
                platform::ecma::inQuotes(this->getLogName()), reason),
            "script", "", "");
    }
};

} // namespace quorvent::scripts
