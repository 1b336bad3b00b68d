/*
 * Opens a shared library and looks up its functions by name, keeping only the first failure, so
 * that a missing library is not hidden by the lookups that fail after it.
 */
#include "platform/system/LibraryLoader.h"

#include <dlfcn.h>

namespace platform::system {

// RTLD_NOW makes a library with unresolved functions fail here, not at a later call.
LibraryLoader::LibraryLoader(const char* file) : m_file(file), m_handle(::dlopen(file, RTLD_NOW | RTLD_LOCAL)) {
    if (m_handle == nullptr) {
        const char* reason = ::dlerror();
        m_error = reason != nullptr ? reason : m_file + " could not be loaded";
    }
}

const std::string& LibraryLoader::error() const {
    return m_error;
}

void* LibraryLoader::symbol(const char* name) {
    if (m_handle == nullptr) {
        return nullptr;
    }
    void* found = ::dlsym(m_handle, name);
    if (found == nullptr && m_error.empty()) {
        m_error = m_file + " has no " + name;
    }
    return found;
}

} // namespace platform::system
