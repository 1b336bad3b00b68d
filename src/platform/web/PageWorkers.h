#pragma once

#include <sys/types.h>
#include <set>
#include <vector>

namespace platform::web {

// The threads that run a page's workers and audio worklets beside its document are put at the lowest priority as they
// are first seen, so that a page's endless work in them, however many and however it comes and goes, takes only the
// processor time nothing else wants: the game's frames, the page's own document and the other pages go first, and a
// worker computing on a machine with time to spare runs as fast as before. Those threads are told by the names the
// browser gives them, which no page chooses.
class PageWorkers {
public:
    // Looks at the threads of the page's processes.
    void look(const std::vector<pid_t>& processes);
    void forget();

private:
    // Those lowered, alive at the last look.
    std::set<pid_t> m_lowered;
};

} // namespace platform::web
