#pragma once

#include "quorvent/assets/AssetValue.h"
#include "quorvent/assets/Fwd.h"
#include "quorvent/assets/parser/IParser.h"
#include "quorvent/standard/file/text/Fwd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quorvent::standard::file::text::parser {

// Turns a downloaded text into a table over one or more frames and adds it to the text library under the
// file's id. Every failure is logged and ends the parser finished without a table, so that the loading as
// a whole goes on.
class TextParser : public assets::parser::IParser {
public:
    // filepath: where the text is in the asset store; fileId: the table's name in the library.
    TextParser(std::string filepath = {}, std::string fileId = {}, assets::Assets* assets = nullptr,
               TextLibrary* lib = nullptr);

    // One step within the budget: reading the text, then building the table (in the next call when the
    // reading used the budget up).
    void parse(double seconds) override;
    bool isFinished() const override { return m_done; }
    double getProgress() const override { return m_progress; }

    // Finds the text in the asset store; false (logged) when it is not there.
    bool init();
    // Adds the table, when given, in place of one of the same name; the parser is finished in any case.
    void setFinished(std::shared_ptr<TextFile> table = nullptr);

protected:
    enum class Reading { unfinished, done, failed };

    // The time of one parse call.
    class Budget {
    public:
        explicit Budget(double seconds);
        bool usedUp() const;

    private:
        std::int32_t m_start;
        double m_seconds;
    };

    // Reads the text into data, stopping early once the budget is used up.
    virtual Reading parseContent(std::string_view text, const Budget& budget) = 0;
    // The table from the data read; null when none can be built.
    virtual std::shared_ptr<TextFile> createText() = 0;

    // Where the text is in the asset store: the file's relative path.
    const std::string& filePath() const { return m_filepath; }

    double m_progress = 0;

private:
    std::string describe() const;

    TextLibrary* m_lib;
    bool m_initialized = false;
    std::string m_filepath;
    std::string m_fileId;
    bool m_done = false;
    bool m_read = false;
    // The stored text, shared rather than copied: a large table is read where it is.
    assets::AssetValue m_source;
    std::string_view m_text;
    assets::Assets* m_assets;
};

} // namespace quorvent::standard::file::text::parser
