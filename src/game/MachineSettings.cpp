#include "game/MachineSettings.h"

#include "platform/FileDescriptor.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/file/configuration/Parameters.h"

#include <fcntl.h>
#include <cerrno>
#include <system_error>
#include <utility>

using platform::ecma::formatText;
using platform::ecma::inQuotes;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

namespace {

MachineSettings& currentSettings() {
    static MachineSettings settings;
    return settings;
}

} // namespace

const MachineSettings& MachineSettings::current() {
    return currentSettings();
}

void MachineSettings::setCurrent(MachineSettings settings) {
    currentSettings() = std::move(settings);
}

MachineSettings MachineSettings::forContent(const std::filesystem::path& content,
                                            const std::filesystem::path& installed, const std::filesystem::path& file) {
    std::error_code failure;
    const bool same = std::filesystem::equivalent(content, installed, failure);
    return !failure && same ? read(file) : MachineSettings();
}

MachineSettings MachineSettings::read(const std::filesystem::path& file) {
    // Not blocking: a pipe put in the file's place must not hold the start up.
    const platform::FileDescriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!in.valid() && errno == ENOENT) {
        return {};
    }
    std::string error = in.valid() ? std::string() : platform::FileDescriptor::lastError();
    const auto bytes = in.valid() ? in.readFile(maxFileBytes, error) : std::nullopt;
    if (!bytes) {
        Monitoring::log(Criticality::warning,
                        formatText("The settings {} cannot be read ({}; at most {} bytes): the game plays without them",
                                   inQuotes(file.string()), error, static_cast<double>(maxFileBytes)),
                        "config");
        return {};
    }
    MachineSettings settings;
    settings.m_file = file;
    settings.m_text.assign(bytes->begin(), bytes->end());
    return settings;
}

void MachineSettings::applyTo(quorvent::standard::file::configuration::Parameters& parameters) const {
    if (!m_file) {
        return;
    }
    const auto keys = parameters.parseParamFile(m_text, m_file->string());
    std::string named;
    for (const std::string& key : keys) {
        named += (named.empty() ? "" : ", ") + key;
    }
    // The keys only: a value may be a platform's address with a token in it.
    Monitoring::log(Criticality::info,
                    formatText("The settings {} set {} over the content's configuration", inQuotes(m_file->string()),
                               named.empty() ? std::string("nothing") : named),
                    "config");
}
