/*
 * Carries a text from the asset store to the text library in steps bounded by a time budget. parse
 * looks the text up through init, hands it to the subclass's parseContent until that reports done,
 * then has createText build the table and setFinished store it. The flags m_initialized, m_read
 * and m_done remember how far earlier calls came, so a caller repeats parse until isFinished is
 * true.
 */
#include "quorvent/standard/file/text/parser/TextParser.h"

#include "platform/Clock.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/file/text/TextFile.h"
#include "quorvent/standard/file/text/TextLibrary.h"

#include <utility>

namespace quorvent::standard::file::text::parser {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;

TextParser::Budget::Budget(double seconds) : m_start(platform::Clock::current().getTimer()), m_seconds(seconds) {}

// The timer difference is divided by 1000 to compare with seconds: with a budget of 0.02, a
// difference of 20 is still within it and 21 is not.
bool TextParser::Budget::usedUp() const {
    return (platform::Clock::current().getTimer() - m_start) / 1000.0 > m_seconds;
}

TextParser::TextParser(std::string filepath, std::string fileId, assets::Assets* assets, TextLibrary* lib)
    : m_lib(lib), m_filepath(std::move(filepath)), m_fileId(std::move(fileId)), m_assets(assets) {}

std::string TextParser::describe() const {
    return formatText("text file \"{}\" (id : \"{}\")", m_filepath, m_fileId);
}

bool TextParser::init() {
    if (m_assets != nullptr) {
        m_source = m_assets->get(m_filepath, assets::AssetsType::text);
    }
    const std::string* text = m_source.text();
    if (text == nullptr) {
        Monitoring::log(
            Criticality::error,
            formatText("Text file \"{}\" (id : \"{}\") not found in assets. Creation stopped.", m_filepath, m_fileId),
            "assets", "text");
        return false;
    }
    // Only a view: m_source has to keep holding the string for as long as m_text is read.
    m_text = *text;
    return true;
}

void TextParser::parse(double seconds) {
    if (m_done) {
        return;
    }
    const Budget budget(seconds);
    if (!m_initialized) {
        m_initialized = init();
        if (!m_initialized) {
            // Finishing here keeps later calls from looking up the missing text again.
            setFinished();
            return;
        }
    }
    if (!m_read) {
        const Reading reading = parseContent(m_text, budget);
        if (reading == Reading::failed) {
            Monitoring::log(Criticality::error,
                            formatText("Parsing method failed for {}. Creation stopped.", describe()), "assets",
                            "text");
            setFinished();
            return;
        }
        // m_read stays false, so the next call passes the whole text again; the subclass has to
        // remember where it stopped.
        if (reading == Reading::unfinished) {
            return;
        }
        m_read = true;
        if (budget.usedUp()) {
            return;
        }
    }
    std::shared_ptr<TextFile> table = createText();
    if (table == nullptr) {
        Monitoring::log(Criticality::error, formatText("Creation method failed for {}. Creation stopped.", describe()),
                        "assets", "text");
    }
    // A null table takes this path too: nothing is added, but the parser still ends.
    setFinished(std::move(table));
}

void TextParser::setFinished(std::shared_ptr<TextFile> table) {
    if (table != nullptr && m_lib != nullptr) {
        m_lib->add(m_fileId, std::move(table), true);
    }
    m_done = true;
    m_progress = 1;
    // The text is not needed any more; a large one should not live on with the parser.
    m_text = {};
    m_source = nullptr;
}

} // namespace quorvent::standard::file::text::parser
