/*
 * Builds a model from an archive over several parse calls. The first call finds the archive and
 * its descriptor, and reading the descriptor yields the storer; later calls hand the archive's
 * entries to that storer in batches, and its answers may come at once or later. m_dataIterator is
 * empty until the descriptor has been read, and m_extractNbInProgress counts entries handed out
 * but not yet answered. The parser ends once, through setEnded, when every entry is dealt with or
 * when an error registers the fallback model. setupDescriptor has to be called before the first
 * parse.
 */
#include "quorvent/iso/model/parser/ZipModelParser.h"

#include "platform/MainLoop.h"
#include "platform/display/BitmapData.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/assets/ExtractionBudget.h"
#include "quorvent/assets/ZipData.h"
#include "quorvent/assets/extractor/StringExtractor.h"
#include "quorvent/display/img/ImageBitmap.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/iso/model/descriptor/IReaderFactory.h"
#include "quorvent/iso/model/storer/ModelStorer.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/tools/container/Pool.h"

#include <exception>
#include <utility>

namespace quorvent::iso::model::parser {

using assets::extractor::StringExtractor;
using platform::ecma::formatText;
using platform::ecma::inQuotes;
using tools::container::Pool;

ZipModelParser::ZipModelParser(std::string id, assets::Assets* assets, std::shared_ptr<ModelLibrary> lib,
                               std::string zipPath, std::shared_ptr<descriptor::IReaderFactory> readerFactory)
    : ModelParser(std::move(id), assets, std::move(lib)),
      m_zipPath(std::move(zipPath)),
      m_readerFactory(std::move(readerFactory)) {}

ZipModelParser::~ZipModelParser() = default;

// Leaves a name set in every case, which init takes as the sign that this was called.
void ZipModelParser::setupDescriptor(bool inside, std::optional<std::string> name) {
    m_descriptorInside = inside;
    m_descriptorName = name.value_or("descriptor.xml");
}

void ZipModelParser::setBudget(std::shared_ptr<assets::ExtractionBudget> budget) {
    m_budget = std::move(budget);
}

// On false the fallback model is registered and the parser has ended, so the caller must return at
// once. Without a budget nothing is limited.
bool ZipModelParser::withinBudget(std::uint64_t bytes) {
    if (m_budget == nullptr || m_budget->take(bytes)) {
        return true;
    }
    setErrorFallbackModel(
        formatText("Archive {} refused: the archives of its load would hold more than {} bytes "
                   "extracted. {}",
                   inQuotes(m_zipPath), static_cast<double>(m_budget->limit()), fallbackFor()));
    return false;
}

void ZipModelParser::parse(double) {
    if (m_done) {
        return;
    }
    // While the descriptor is still being extracted neither branch runs, and the call does
    // nothing.
    if (m_dataIterator) {
        parseData();
    } else if (!m_extractingDescriptor) {
        init();
    }
}

void ZipModelParser::init() {
    if (!m_descriptorName) {
        setErrorFallbackModel(
            formatText("Descriptor file not found specified, call setupDescriptor before. {}", fallbackFor()));
        return;
    }
    m_extractingDescriptor = true;
    m_extractNbInProgress = 0;
    m_zip = m_assets == nullptr ? nullptr : m_assets->getZip(m_zipPath);
    if (m_zip == nullptr) {
        setErrorFallbackModel(formatText("zip file {} not found in Assets, setting fallback model for the model {}.",
                                         inQuotes(m_zipPath), inQuotes(m_id)));
        return;
    }
    // The archive's own bytes are charged first, then the uncompressed size of its entries: 1000
    // bytes holding a 200 byte descriptor and one 3000 byte entry take 4200.
    if (!withinBudget(m_zip->bytes == nullptr ? 0 : m_zip->bytes->size())) {
        return;
    }
    if (m_descriptorInside) {
        extractDescriptorFromZip();
    } else {
        extractDescriptorFromAssets();
    }
}

void ZipModelParser::extractDescriptorFromZip() {
    // Kept here: the archive may be dropped while its extraction answers.
    const auto zip = m_zip;
    const assets::zip::ZipEntry* descriptor = zip->getEntry(*m_descriptorName);
    if (descriptor == nullptr) {
        setErrorFallbackModel(formatText("Descriptor file {} not found in zip file {}. {}", inQuotes(*m_descriptorName),
                                         inQuotes(m_zipPath), fallbackFor()));
        return;
    }
    if (!withinBudget(descriptor->uncompressedSize)) {
        return;
    }
    m_descriptorExtractor = Pool::get<StringExtractor>();
    zip->extract(
        *m_descriptorName, m_descriptorExtractor.get(),
        [this](const assets::AssetValue& value) {
            if (const std::string* text = value.text()) {
                descriptorExtracted(*text);
            } else {
                descriptorExtractFailed();
            }
        },
        [this](const std::optional<std::string>&) { descriptorExtractFailed(); });
}

void ZipModelParser::extractDescriptorFromAssets() {
    const auto text = m_assets->getRawText(*m_descriptorName);
    if (!text) {
        setErrorFallbackModel(
            formatText("Descriptor file {} not found in assets. {}", inQuotes(*m_descriptorName), fallbackFor()));
        return;
    }
    descriptorExtracted(*text);
}

void ZipModelParser::descriptorExtracted(const std::string& text) {
    // The release is only posted, so the extractor is not recycled while its answer, and the text
    // it passed, are still in use here.
    releaseDescriptorExtractor();
    const auto reader = m_readerFactory == nullptr ? nullptr : m_readerFactory->get(text, m_modelLib, m_id);
    // An exception from the reader ends like a missing reader, with a null storer and then the
    // fallback model, instead of escaping through the extraction's answer.
    try {
        m_storer = reader == nullptr ? nullptr : reader->read();
    } catch (const std::exception& e) {
        monitoring::Monitoring::log(
            monitoring::Criticality::error,
            formatText("Reading descriptor {} failed: {}", inQuotes(*m_descriptorName), e.what()), "assets", "", "");
        m_storer = nullptr;
    }
    if (m_storer == nullptr) {
        setErrorFallbackModel(
            formatText("Descriptor {} cannot be read. {}", inQuotes(*m_descriptorName), fallbackFor()));
        return;
    }
    // Opens the data phase: the next parse call goes to parseData.
    m_dataIterator = 0;
    m_extractingDescriptor = false;
}

void ZipModelParser::descriptorExtractFailed() {
    releaseDescriptorExtractor();
    setErrorFallbackModel(
        formatText("Descriptor {} extraction failed. {}", inQuotes(*m_descriptorName), fallbackFor()));
}

std::string ZipModelParser::fallbackFor() const {
    return formatText("Setting fallback model for the model {}.", inQuotes(m_id));
}

void ZipModelParser::releaseDescriptorExtractor() {
    if (m_descriptorExtractor != nullptr) {
        platform::MainLoop::instance().post(
            [extractor = std::move(m_descriptorExtractor)]() mutable { Pool::release(extractor); });
        // Makes a second call, such as the one from setEnded, do nothing.
        m_descriptorExtractor = nullptr;
    }
}

bool ZipModelParser::hasNextEntry() const {
    return m_dataIterator && m_zip != nullptr && *m_dataIterator < m_zip->files.size();
}

void ZipModelParser::parseData() {
    // Kept for the step: an answer given within it may end the parser, which drops them.
    const auto zip = m_zip;
    const auto storer = m_storer;
    // With extractNumberBeforeCheck at 3, quota starts at 2 and falls by one per entry, so the
    // break below comes after the fourth entry; skipping the descriptor lowers it too.
    std::int32_t quota = extractNumberBeforeCheck - 1;
    while (hasNextEntry()) {
        // Copied, with the index moved on, before the storer is called, since an answer within
        // that call may reset m_dataIterator.
        const std::string name = zip->files[(*m_dataIterator)++];
        if (m_descriptorInside && name == *m_descriptorName) {
            --quota;
            continue;
        }
        const assets::zip::ZipEntry* entry = zip->getEntry(name);
        if (entry != nullptr && !withinBudget(entry->uncompressedSize)) {
            return;
        }
        // Counted before the call because the answer may come within it. With one other entry
        // pending, counting the last one afterwards would let its answer bring the count to 0 and
        // end the parser too early.
        ++m_extractNbInProgress;
        storer->extractAndStore(
            *zip, name, [this, name] { storeSuccess(name); },
            [this, name](const std::string& error) { storeFailed(name, error); });
        if (quota < 0 || m_done) {
            break;
        }
        --quota;
    }
    // A last entry skipped, or answers all given within the step, leave nobody else to end the parser.
    if (!m_done && isEnded()) {
        setEnded();
    }
}

// An archive that lists no files meets both conditions at once, so the first parseData call ends
// the parser.
bool ZipModelParser::isEnded() const {
    return !hasNextEntry() && m_extractNbInProgress <= 0;
}

// Runs for failed entries too. An answer arriving after the end only lowers the count.
void ZipModelParser::storeSuccess(const std::string&) {
    --m_extractNbInProgress;
    if (!m_done && isEnded()) {
        setEnded();
    }
}

void ZipModelParser::storeFailed(const std::string& name, const std::string& error) {
    monitoring::Monitoring::log(monitoring::Criticality::error,
                                formatText("extract of {} failed : {}", inQuotes(name), error), "assets", "", "");
    // A failed entry counts as answered, so the others still make up the model.
    storeSuccess(name);
}

void ZipModelParser::setEnded() {
    if (m_done) {
        return;
    }
    if (m_assets != nullptr) {
        m_assets->addZip(m_zipPath, nullptr);
    }
    // The storer may be answering from inside one of its own calls: it goes in the next gap.
    platform::MainLoop::instance().releaseLater(std::move(m_storer));
    m_zip = nullptr;
    m_budget = nullptr;
    releaseDescriptorExtractor();
    m_readerFactory = nullptr;
    m_dataIterator.reset();
    m_progress = 1;
    m_done = true;
    // Dispatched last, so listeners find isFinished true and progress 1, and no member is touched
    // after them.
    parsingFinished.dispatch();
}

void ZipModelParser::setErrorFallbackModel(const std::string& message) {
    monitoring::Monitoring::log(monitoring::Criticality::error, message, "assets", "", "");
    const auto& image = ModelLibrary::defaultDisplay();
    // Puts the origin halfway across and four fifths down the image: 100 by 50 gets offset (-50,
    // -40). Registering before setEnded means the model is there when listeners run.
    registerSingleFrame(std::make_shared<Frame>(std::make_shared<display::img::ImageBitmap>(image),
                                                -0.5 * image->width(), -0.8 * image->height()));
    setEnded();
}

} // namespace quorvent::iso::model::parser
