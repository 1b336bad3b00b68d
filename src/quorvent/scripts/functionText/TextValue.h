#pragma once

#include "quorvent/scripts/Component.h"
#include "quorvent/standard/file/text/Fwd.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorvent::scripts::functionText {

// One row of a loaded text table: a record from column name to cell text, found in the text library by
// file id (index 0) and row id (index 1) once the default column (index 2) is given too. Null when the
// table is not loaded (logged) or has no such row.
class TextValue : public Component {
public:
    static constexpr std::string_view idColumnName = "Id";

    // The library is kept by its owner (the project) and must outlive the value.
    explicit TextValue(const standard::file::text::TextLibrary* library = nullptr);

    // For values created by name, before their parameters.
    void setLibrary(const standard::file::text::TextLibrary* library) { m_lib = library; }
    void setParameter(std::int32_t index, const ScriptValue& value) override;
    // "txt:" + file id + ":" + row id.
    std::string toString() const override;
    const std::optional<std::string>& getTextFileName() const { return m_textFile; }
    const std::optional<std::string>& getId() const { return m_id; }

protected:
    ScriptValue specificGetValue() const override;
    void addNodeData(NodeData& data) const override;

private:
    void lookUp();

    std::shared_ptr<const ScriptValue::Record> m_value;
    std::optional<std::string> m_textFile;
    const standard::file::text::TextLibrary* m_lib;
    std::optional<std::string> m_id;
    std::optional<std::string> m_column;
};

} // namespace quorvent::scripts::functionText
