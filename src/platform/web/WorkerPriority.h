#pragma once

#include <sys/types.h>
#include <vector>

namespace platform::web {

// Puts the threads that run a page's workers, audio worklets and WebGL shaders beside its document at the lowest
// priority, so that a page's endless work in them, however many and however it comes and goes, takes only the processor
// time nothing else wants: the game's frames, the page's own document and the other pages go first, and a worker
// computing on a machine with time to spare runs as fast as before. Those threads are told by the names the browser
// gives them, which no page chooses; each look finds them anew, as the browser may set a thread's priority again as its
// script starts.
void lowerWorkers(const std::vector<pid_t>& processes);

} // namespace platform::web
