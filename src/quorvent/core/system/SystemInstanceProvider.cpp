/*
 * Fixes a system and its priority once, at construction.
 */
#include "quorvent/core/system/SystemInstanceProvider.h"

#include "quorvent/core/system/System.h"

#include <utility>

namespace quorvent::core::system {

// The fallback reads m_instance, which is declared and so initialized first; the parameter is
// already moved from.
SystemInstanceProvider::SystemInstanceProvider(std::shared_ptr<System> system, std::optional<std::int32_t> priority)
    : m_instance(std::move(system)), m_prio(priority.value_or(m_instance == nullptr ? 0 : m_instance->priority)) {}

} // namespace quorvent::core::system
