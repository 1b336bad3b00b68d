#include "quorvent/tools/factory/ClassRegistry.h"

namespace quorvent::tools::factory {

ClassRegistry& ClassRegistry::global() {
    static ClassRegistry registry;
    return registry;
}

} // namespace quorvent::tools::factory
