#include "game/util/ScriptWebViewDisplayer.h"

#include <utility>

namespace util {

ScriptWebViewDisplayer::ScriptWebViewDisplayer(std::string name, std::function<void()> realExecute)
    : Action(std::move(name)), m_realExecuteFunc(std::move(realExecute)) {
    completed.addWithPriority({this, &ScriptWebViewDisplayer::stopScan}, stopScanPriority);
}

// Nothing to stop: the program has no scanner.
void ScriptWebViewDisplayer::stopScan() {}

void ScriptWebViewDisplayer::executeSpecific() {
    m_realExecuteFunc();
}

} // namespace util
