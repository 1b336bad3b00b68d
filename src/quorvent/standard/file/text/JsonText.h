#pragma once

#include "quorvent/standard/file/json/DataRepository.h"
#include "quorvent/standard/file/text/TextFile.h"

namespace quorvent::standard::file::text {

// A text table from a JSON document whose root's first member holds the rows: each member of it is a
// row named by its key (null rows left out), each field of a row a column holding its plain text.
class JsonText : public TextFile {
public:
    explicit JsonText(const json::DataRepository& data);

private:
    void prepareJson(const json::DataRepository& data);
    void addRow(std::string id, const json::JsonRepository::Json& fields);
};

} // namespace quorvent::standard::file::text
