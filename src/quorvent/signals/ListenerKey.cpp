/*
 * Numbers fresh keys from 1, so 0 stays the mark of no token.
 */
#include "quorvent/signals/ListenerKey.h"

namespace quorvent::signals {

ListenerKey ListenerKey::fresh() {
    static std::uint64_t counter = 0;
    ListenerKey key;
    key.m_token = ++counter;
    return key;
}

} // namespace quorvent::signals
