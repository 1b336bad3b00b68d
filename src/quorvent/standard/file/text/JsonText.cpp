/*
 * Turns a JSON document into the keyed table that TextFile answers from. The document is narrowed
 * to one table, each non-null member of that becomes a row, and each field of a row becomes a text
 * cell. Tables and rows go through the same walk, so either may be an array, whose indexes then
 * serve as row ids or column names. A table of the wrong shape leaves no rows at all, while a row
 * of the wrong shape is skipped alone.
 */
#include "quorvent/standard/file/text/JsonText.h"

#include "platform/ecma/FormatText.h"
#include "platform/ecma/NumberToString.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/file/json/JsonValueText.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace quorvent::standard::file::text {

using Json = json::JsonRepository::Json;
using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;

namespace {

// The members of an object, or the elements of an array under their decimal index.
void forEachMember(const Json& node, const std::function<void(std::string, const Json&)>& visit) {
    if (node.is_object()) {
        for (const auto& [name, value] : node.items()) {
            visit(name, value);
        }
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) {
            visit(platform::ecma::numberToString(static_cast<double>(i)), node[i]);
        }
    }
}

} // namespace

JsonText::JsonText(const json::DataRepository& data) {
    prepareJson(data);
}

void JsonText::prepareJson(const json::DataRepository& data) {
    const auto& root = data.GetRoot();
    if (!root || !root->is_object() || root->empty()) {
        Monitoring::log(Criticality::error, "TextFile - A JSON table needs an object holding the table.", "texfile");
        return;
    }
    // The check above guarantees a first member; further members of the root are ignored.
    const Json& table = root->begin().value();
    if (!table.is_object() && !table.is_array()) {
        Monitoring::log(Criticality::error, "TextFile - The JSON table is neither an object nor an array.", "texfile");
        return;
    }
    forEachMember(table, [this](std::string id, const Json& fields) {
        if (!fields.is_null()) {
            addRow(std::move(id), fields);
        }
    });
}

void JsonText::addRow(std::string id, const Json& fields) {
    if (!fields.is_object() && !fields.is_array()) {
        Monitoring::log(Criticality::warning,
                        formatText("TextFile - The JSON row \"{}\" is not an object; skipped.", id), "texfile");
        return;
    }
    std::map<std::string, std::string, std::less<>> cells;
    forEachMember(fields, [&cells](std::string column, const Json& value) {
        // A null field becomes an empty cell, and a nested array such as [1,null,2] becomes
        // "1,,2".
        cells.insert_or_assign(std::move(column), json::JsonValueText::plain(value).value_or(""));
    });
    // A field that already bears the id column's name is kept: row "7" with an "Id" of 12 is found
    // under "7", yet its Id cell reads "12".
    cells.try_emplace(m_columnIdName, id);
    m_datas.insert_or_assign(std::move(id), Row(cells));
}

} // namespace quorvent::standard::file::text
