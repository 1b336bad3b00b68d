#include "game/util/PermissionManager.h"

#include "platform/Folders.h"
#include "platform/StoragePermission.h"
#include "platform/events/PermissionEvent.h"
#include "platform/filesystem/FilePermissionRequest.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/monitoring/impl/BaseMonitoring.h"
#include "quorvent/monitoring/process/LogFile.h"
#include "quorvent/monitoring/process/MultiProcessing.h"

#include <utility>

namespace util {

using platform::PermissionStatus;
using platform::StoragePermission;
using platform::events::Event;
using platform::events::PermissionEvent;

namespace {

// A log file opens only once the question is settled; it stays closed when the answer is no.
void initLogFiles() {
    using namespace quorvent::monitoring;
    const auto& impl = Monitoring::getImpl();
    const auto multi = impl ? std::dynamic_pointer_cast<process::MultiProcessing>(impl->getLogProcessing()) : nullptr;
    if (!multi) {
        return;
    }
    for (const auto& processor : multi->getProcessors()) {
        auto* logFile = dynamic_cast<process::LogFile*>(processor.get());
        if (logFile != nullptr && !logFile->isInit()) {
            logFile->init();
        }
    }
}

} // namespace

PermissionManager::PermissionManager(std::function<void(bool)> done) : m_doneCB(std::move(done)) {}

PermissionManager::~PermissionManager() = default;

void PermissionManager::askPermission() {
    if (StoragePermission::status() == PermissionStatus::granted) {
        finish(true);
        return;
    }
    m_oldPermission = StoragePermission::status();
    m_frames.addEventListener(Event::ENTER_FRAME, {this, &PermissionManager::checkPerm});
    m_testedFile = std::make_shared<platform::filesystem::FilePermissionRequest>(
        platform::filesystem::File(platform::Folders::application() / probeFileName));
    m_testedFile->addEventListener(PermissionEvent::PERMISSION_STATUS, {this, &PermissionManager::onPermission});
    m_testedFile->requestPermission();
}

void PermissionManager::checkPerm(Event&) {
    const PermissionStatus status = StoragePermission::status();
    if (status != m_oldPermission) {
        finish(status == PermissionStatus::granted);
    }
}

void PermissionManager::onPermission(PermissionEvent& event) {
    finish(event.status() == PermissionStatus::granted);
}

void PermissionManager::finish(bool granted) {
    m_frames.removeEventListener(Event::ENTER_FRAME, {this, &PermissionManager::checkPerm});
    if (m_testedFile) {
        m_testedFile->removeEventListener(PermissionEvent::PERMISSION_STATUS, {this, &PermissionManager::onPermission});
    }
    initLogFiles();
    if (m_doneCB) {
        m_doneCB(granted);
    }
}

} // namespace util
