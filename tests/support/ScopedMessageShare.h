#pragma once

#include "platform/web/MessageBudget.h"

namespace testsupport {

// Sets the part of the message budget each page has (MessageBudget::setShare) for the life of the object, for the
// pages opened meanwhile.
class ScopedMessageShare {
public:
    explicit ScopedMessageShare(double share) : m_saved(platform::web::MessageBudget::share()) {
        platform::web::MessageBudget::setShare(share);
    }
    ~ScopedMessageShare() { platform::web::MessageBudget::setShare(m_saved); }
    ScopedMessageShare(const ScopedMessageShare&) = delete;
    ScopedMessageShare& operator=(const ScopedMessageShare&) = delete;

private:
    double m_saved;
};

} // namespace testsupport
