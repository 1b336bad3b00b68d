#pragma once

#include "support/ScopedEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace testsupport {

// A fresh temporary folder as QUORVENT_HOME, so the documents and storage folders are the test's own
// (home()/"documents", home()/"storage"); removed with everything in it at the end.
class TempHome {
public:
    TempHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvent-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            // Going on would let the test write into the real home folder.
            throw std::runtime_error("cannot create a temporary home folder");
        }
        m_home = pattern;
        m_environment.set("QUORVENT_HOME", m_home.string());
    }

    ~TempHome() {
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
    }

    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& home() const { return m_home; }
    std::filesystem::path documents() const { return m_home / "documents"; }
    std::filesystem::path storage() const { return m_home / "storage"; }

private:
    std::filesystem::path m_home;
    ScopedEnvironment m_environment;
};

} // namespace testsupport
