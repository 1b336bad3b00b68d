#pragma once

#include "quorvent/scripts/Component.h"
#include "quorvent/scripts/ScriptValue.h"

#include <cstdint>
#include <memory>
#include <string>

namespace scenarioScript::poi {

// A list of points of interest: the start page's address, the points' addresses in visiting order, the
// list's name and the end page's address. The externs file fills it; the scenario gives it no content. The
// array is shared, never copied: every value that took it from this one holds the very same array. The
// name identifies the list's progression in a list run, so two lists with one name share it.
class ListOfPOIValue : public quorvent::scripts::Component {
public:
    using List = std::shared_ptr<const quorvent::scripts::ScriptValue::Array>;

    static constexpr const char* unnamedPrefix = "unknown-";

    // Without a list, an empty one; the name is "unknown-" and a random number below 999999.
    explicit ListOfPOIValue(List poiList = nullptr);

    // Index 0 (a declared initial value) changes nothing; any other index is a parameter error.
    void setParameter(std::int32_t index, const quorvent::scripts::ScriptValue& value) override;
    // Null stands for an empty list.
    void setValue(List poiList);
    void setStartUrl(std::string url) { m_startUrl = std::move(url); }
    void setExtName(std::string name) { m_extName = std::move(name); }
    void setEndUrl(std::string url) { m_endUrl = std::move(url); }
    [[nodiscard]] const std::string& getStartUrl() const { return m_startUrl; }
    [[nodiscard]] const std::string& getExtName() const { return m_extName; }
    [[nodiscard]] const std::string& getEndUrl() const { return m_endUrl; }
    // The array itself; its elements are read as text.
    [[nodiscard]] const List& getList() const { return m_poiList; }

protected:
    // The array's elements.
    quorvent::scripts::ScriptValue specificGetValue() const override;
    void addNodeData(NodeData& data) const override;

private:
    std::string m_startUrl;
    List m_poiList;
    std::string m_extName;
    std::string m_endUrl;
};

} // namespace scenarioScript::poi
