/*
 * Guards a storing method's input and then hands it on as a typed resource. A subclass passes the
 * reading type it accepts, the class key used in messages and a callback; store() compares the
 * type, unwraps the data and runs the callback, whose answer becomes the result. The callback may
 * therefore rely on a matching type and a non-null resource.
 */
#pragma once

#include "platform/ecma/FormatText.h"
#include "quorvent/iso/model/storer/StoringInfo.h"
#include "quorvent/iso/model/storer/StoringType.h"
#include "quorvent/iso/model/storer/method/IStoringMethod.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/tools/container/ClassKey.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace quorvent::iso::model::storer::method {

// A storing method that takes one reading type and resources of one class, held as
// std::shared_ptr<Data>; anything else is refused with an error before the implementation runs.
template <class Data>
class StoringMethod : public IStoringMethod {
public:
    using Resource = std::shared_ptr<Data>;
    using Impl = std::function<bool(const StoringInfo& info, const Resource& data)>;

    bool store(const StoringInfo& info, const std::any& data) override {
        if (*info.type != m_storingType) {
            log(platform::ecma::formatText(
                "Can't store with a StoringInfo of type \"{}\"., this method requires \"{}\".", info.type->toString(),
                m_storingType.toString()));
            return false;
        }
        // The cast needs exactly std::shared_ptr<Data>: a pointer to a derived class does not
        // match and gives null here. A matching pointer that is itself null is refused as well.
        const auto* resource = std::any_cast<Resource>(&data);
        if (resource == nullptr || *resource == nullptr) {
            log(platform::ecma::formatText("Can't store data of type \"{}\", this method only support \"{}\".",
                                           typeName(data), m_dataType.name()));
            return false;
        }
        return m_impl(info, *resource);
    }

    [[nodiscard]] const StoringType& getStoringType() const override { return m_storingType; }

protected:
    // The class of the data, named in messages (the subclass knows it whole).
    StoringMethod(const StoringType& storingType, tools::container::ClassKey dataType, Impl impl)
        : m_storingType(storingType), m_dataType(dataType), m_impl(std::move(impl)) {}

    // Static so that static steps of a subclass can report in the same way.
    static void log(const std::string& message) {
        monitoring::Monitoring::log(monitoring::Criticality::error, message, "assets", "", "");
    }

private:
    // An empty any has no stored class and is reported as "null"; a null resource pointer still
    // shows its pointer type.
    static std::string typeName(const std::any& data) {
        return data.has_value() ? tools::container::ClassKey(data.type()).name() : std::string("null");
    }

    // Held by reference, so the constructor must be given an object that outlives this one, such
    // as the StoringType constants.
    const StoringType& m_storingType;
    tools::container::ClassKey m_dataType;
    // The subclasses' callbacks capture their own this. A copied object would carry a callback
    // that still works on the original.
    Impl m_impl;
};

} // namespace quorvent::iso::model::storer::method
