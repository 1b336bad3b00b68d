// A test binary ends only once the browsers its tests started or let go of are done with: work still under way on
// the life thread would otherwise meet the program's statics as they are destroyed.
#include "platform/web/LifeThread.h"

#include <gtest/gtest.h>

namespace {

class LifeThreadDrained : public testing::Environment {
public:
    void TearDown() override { platform::web::LifeThread::instance().finish(); }
};

[[maybe_unused]] testing::Environment* const drained = testing::AddGlobalTestEnvironment(new LifeThreadDrained);

} // namespace
