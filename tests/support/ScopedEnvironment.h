#pragma once

#include "platform/web/LifeThread.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace testsupport {

// Sets or unsets environment variables for the life of the object, then puts the old values back. Browsers start on
// the life thread, which reads the environment: it is changed only while that thread is idle.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    ~ScopedEnvironment() {
        platform::web::LifeThread::instance().finish();
        for (const auto& [name, value] : m_saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

    void set(const std::string& name, const std::string& value) {
        platform::web::LifeThread::instance().finish();
        save(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }

    void unset(const std::string& name) {
        platform::web::LifeThread::instance().finish();
        save(name);
        ::unsetenv(name.c_str());
    }

private:
    void save(const std::string& name) {
        if (m_saved.count(name) == 0) {
            const char* value = std::getenv(name.c_str());
            m_saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }

    std::map<std::string, std::optional<std::string>> m_saved;
};

} // namespace testsupport
