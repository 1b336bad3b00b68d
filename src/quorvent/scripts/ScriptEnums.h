#pragma once

#include "quorvent/scripts/Fwd.h"
#include "quorvent/scripts/enums/EnumVal.h"

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace quorvent::scripts {

// The enum values a project declares, found by id or by name.
class ScriptEnums {
public:
    // The controller, when there is one, must outlive the table.
    explicit ScriptEnums(ScriptLogController* logController = nullptr);
    virtual ~ScriptEnums() = default;

    // The `Object` children of an `Enums` element; one whose descriptor names no enumeration is skipped.
    virtual void parse(const pugi::xml_node& element);
    virtual std::shared_ptr<enums::EnumVal> getByName(std::string_view name) const;
    virtual std::shared_ptr<enums::EnumVal> get(std::string_view id) const;
    virtual void dispose();

private:
    using Map = std::map<std::string, std::shared_ptr<enums::EnumVal>, std::less<>>;

    static std::shared_ptr<enums::EnumVal> find(const Map& map, std::string_view key);

    Map m_nameClassMap;
    ScriptLogController* m_logControllerRef;
    Map m_idClassMap;
};

} // namespace quorvent::scripts
