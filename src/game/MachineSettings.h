#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvent::standard::file::configuration {
class Parameters;
} // namespace quorvent::standard::file::configuration

// The settings a machine's administrator gives the installed game: a configuration file of key=value lines, as
// the content's config/config.cfg, whose keys win over the content's own. Only a game playing the installed
// content (/usr/share/skerrowin) takes the machine's file (/etc/skerrowin/config.cfg, a file the package keeps
// across upgrades); a game played from another folder (--content, a package unpacked elsewhere, a build) reads
// its own configuration only, so that it plays the same on every machine.
class MachineSettings {
public:
    static constexpr std::string_view installedContent = "/usr/share/skerrowin";
    static constexpr std::string_view installedFile = "/etc/skerrowin/config.cfg";
    static constexpr std::uintmax_t maxFileBytes = 64 * 1024;

    // No settings.
    MachineSettings() = default;
    // The settings of a game playing that content folder: those of `file` if the folder is `installed`, the
    // same folder named in any way; none otherwise.
    static MachineSettings forContent(const std::filesystem::path& content,
                                      const std::filesystem::path& installed = installedContent,
                                      const std::filesystem::path& file = installedFile);
    // The file's settings. A missing file is no settings; one that cannot be read or is over the cap is none
    // too, with a warning naming it.
    static MachineSettings read(const std::filesystem::path& file);

    // The settings the run's application reads over its configuration once it has read that (the program sets
    // them before the first frame); none until then.
    static const MachineSettings& current();
    static void setCurrent(MachineSettings settings);

    // The file read, if any.
    [[nodiscard]] const std::optional<std::filesystem::path>& file() const { return m_file; }
    // Sets the file's keys in the configuration over what it holds; a bad line is logged with the file's name and
    // its number, and skipped.
    void applyTo(quorvent::standard::file::configuration::Parameters& parameters) const;

private:
    std::optional<std::filesystem::path> m_file;
    std::string m_text;
};
