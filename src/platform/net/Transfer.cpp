#include "platform/net/Transfer.h"

namespace platform::net {

bool Transfer::refusedStatus(int32_t status) {
    return status != 0 && (status < 200 || status > 299);
}

} // namespace platform::net
