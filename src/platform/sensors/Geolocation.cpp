/*
 * Shares one LocationSource among all live Geolocation objects. A change in the source calls
 * sourceChanged, which has each object compare the current state with what it last saw and post
 * events for the differences. Positions are not pushed this way: each object reads the latest fix
 * when its own timer fires. source installs a GeoClueLocation at first need, so even a permission
 * query can create one.
 */
#include "platform/sensors/Geolocation.h"

#include "platform/events/GeolocationEvent.h"
#include "platform/events/PermissionEvent.h"
#include "platform/events/StatusEvent.h"
#include "platform/events/TimerEvent.h"
#include "platform/sensors/GeoClueLocation.h"
#include "platform/sensors/LocationSource.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace platform::sensors {

namespace {

std::shared_ptr<LocationSource>& installed() {
    static std::shared_ptr<LocationSource> source;
    return source;
}

std::vector<Geolocation*>& live() {
    static std::vector<Geolocation*> objects;
    return objects;
}

} // namespace

bool Geolocation::isSupported() {
    return source().supported();
}

PermissionStatus Geolocation::permissionStatus() {
    return source().permissionStatus();
}

void Geolocation::setSource(std::shared_ptr<LocationSource> source) {
    // The old source may live on with another owner; without this it would go on announcing its
    // changes here.
    if (installed()) {
        installed()->setChangeListener({});
    }
    installed() = std::move(source);
    // After null nothing is compared yet: the next call of source installs a new one and comes
    // through this branch.
    if (installed()) {
        installed()->setChangeListener(&Geolocation::sourceChanged);
        sourceChanged();
    }
}

LocationSource& Geolocation::source() {
    if (!installed()) {
        setSource(std::make_shared<GeoClueLocation>());
    }
    return *installed();
}

Geolocation::Geolocation(MainLoop& loop)
    : m_poster(loop),
      m_timer(defaultUpdateInterval, 0, loop),
      m_seenPermission(permissionStatus()),
      m_seenMuted(muted()) {
    // Joins the list only after the initialisers have read the state, as that read may install a
    // source and run sourceChanged over the list.
    live().push_back(this);
    m_timer.addEventListener(events::TimerEvent::TIMER, {this, &Geolocation::onTimer});
    m_timer.start();
}

Geolocation::~Geolocation() {
    // Otherwise sourceChanged would call compare on a destroyed object.
    std::erase(live(), this);
}

bool Geolocation::muted() const {
    return source().permissionStatus() != PermissionStatus::granted || source().muted();
}

void Geolocation::setRequestedUpdateInterval(double interval) {
    if (std::isfinite(interval) && interval > 0) {
        m_timer.setDelay(interval);
    }
}

void Geolocation::requestPermission() {
    const PermissionStatus status = permissionStatus();
    if (status == PermissionStatus::unknown) {
        source().requestPermission();
        return;
    }
    // The answer is known and will cause no change to report, so the event is posted here
    // directly.
    m_poster.post([this, status] {
        events::PermissionEvent event(status);
        dispatchEvent(event);
    });
}

void Geolocation::sourceChanged() {
    for (Geolocation* geolocation : live()) {
        geolocation->compare();
    }
}

// The answer first, then what it does to muted.
void Geolocation::compare() {
    const PermissionStatus status = permissionStatus();
    if (status != m_seenPermission) {
        m_seenPermission = status;
        // The status is captured by value, so the event tells this change even if another follows
        // before delivery. Going from unknown to granted on an unmuted source posts the permission
        // event, then "Geolocation.Unmuted".
        m_poster.post([this, status] {
            events::PermissionEvent event(status);
            dispatchEvent(event);
        });
    }
    const bool isMuted = muted();
    if (isMuted != m_seenMuted) {
        m_seenMuted = isMuted;
        m_poster.post([this, isMuted] {
            events::StatusEvent event(isMuted ? "Geolocation.Muted" : "Geolocation.Unmuted");
            dispatchEvent(event);
        });
    }
}

void Geolocation::onTimer(events::Event&) {
    const auto& fix = source().lastFix();
    // The source keeps its last fix while muted, so having one is not enough to send it.
    if (fix && !muted() && hasEventListener(events::GeolocationEvent::UPDATE)) {
        events::GeolocationEvent event(*fix);
        dispatchEvent(event);
    }
}

} // namespace platform::sensors
