#pragma once

#include "quorvent/assets/Fwd.h"
#include "quorvent/assets/extractor/Fwd.h"
#include "quorvent/iso/model/descriptor/Fwd.h"
#include "quorvent/iso/model/parser/ModelParser.h"
#include "quorvent/iso/model/storer/Fwd.h"
#include "quorvent/signals/Signal.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quorvent::iso::model::parser {

// A model from an archive: reads the descriptor (an entry of the archive, or a text asset), which
// declares the model in the library and gives the storer, then hands the storer a bounded number of
// entries per step, the last entry of the archive first. Ends once every entry was handed over and has
// answered; anything that keeps the descriptor from being read gives the fallback model instead. With a
// budget, the archive and each entry are counted before they are extracted: an archive that would pass
// the budget of its load gives the fallback model as well.
class ZipModelParser : public ModelParser {
public:
    // Hand-overs of one step, at most one more than this.
    static constexpr std::int32_t extractNumberBeforeCheck = 10;

    ZipModelParser(std::string id, assets::Assets* assets, std::shared_ptr<ModelLibrary> lib, std::string zipPath,
                   std::shared_ptr<descriptor::IReaderFactory> readerFactory);
    ~ZipModelParser() override;

    signals::Signal0 parsingFinished;

    void parse(double seconds) override;
    // Where the descriptor is: an entry of the archive ("descriptor.xml" when none is named) or a text asset.
    void setupDescriptor(bool inside, std::optional<std::string> name);
    // Shared with the other parsers of the load.
    void setBudget(std::shared_ptr<assets::ExtractionBudget> budget);
    void storeSuccess(const std::string& name);
    void storeFailed(const std::string& name, const std::string& error);
    // Logs the message, registers the fallback model (the default image, centred and raised by four
    // fifths of its height) and ends.
    void setErrorFallbackModel(const std::string& message);
    void setEnded();
    [[nodiscard]] bool isEnded() const;

private:
    void parseData();
    void init();
    void extractDescriptorFromZip();
    void extractDescriptorFromAssets();
    void descriptorExtracted(const std::string& text);
    void descriptorExtractFailed();
    // The pooled extractor goes back once the extraction it serves has returned.
    void releaseDescriptorExtractor();
    [[nodiscard]] bool hasNextEntry() const;
    // False, having set the fallback model, when the bytes would pass the load's budget.
    bool withinBudget(std::uint64_t bytes);
    [[nodiscard]] std::string fallbackFor() const;

    std::string m_zipPath;
    std::shared_ptr<assets::ZipData> m_zip;
    std::shared_ptr<storer::ModelStorer> m_storer;
    std::shared_ptr<assets::ExtractionBudget> m_budget;
    std::shared_ptr<descriptor::IReaderFactory> m_readerFactory;
    bool m_extractingDescriptor = false;
    std::int32_t m_extractNbInProgress = 0;
    std::optional<std::string> m_descriptorName;
    bool m_descriptorInside = true;
    std::shared_ptr<assets::extractor::StringExtractor> m_descriptorExtractor;
    // The next entry of the archive's file list; none before the descriptor is read and after the end.
    std::optional<std::size_t> m_dataIterator;
};

} // namespace quorvent::iso::model::parser
