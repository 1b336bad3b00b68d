/*
 * Keeps the latest position from the platform's geolocation sensor. init settles the permission
 * question, at once or through onPermission, and initGeoloc then sets the interval and watches the
 * sensor's status. Position events are listened for only while the sensor is not muted; onUpdate
 * copies them into m_data, and getDataJson renders whatever is there, zeros before the first one.
 */
#include "game/util/GPS.h"

#include "platform/events/GeolocationEvent.h"
#include "platform/events/PermissionEvent.h"
#include "platform/events/StatusEvent.h"
#include "platform/sensors/Geolocation.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <utility>

namespace util {

using platform::PermissionStatus;
using platform::events::GeolocationEvent;
using platform::events::PermissionEvent;
using platform::events::StatusEvent;
using platform::sensors::Geolocation;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

GPS::GPS() : m_geoloc(std::make_shared<Geolocation>()) {}

GPS::~GPS() = default;

void GPS::init(std::function<void()> done) {
    if (!Geolocation::isSupported()) {
        Monitoring::log(Criticality::info, "GPS not supported", "gps");
        if (done) {
            done();
        }
        return;
    }
    m_initDone = std::move(done);
    m_geoloc = std::make_shared<Geolocation>();
    if (Geolocation::permissionStatus() == PermissionStatus::granted) {
        initGeoloc();
        if (m_initDone) {
            m_initDone();
        }
        return;
    }
    // The listener goes on before the request, so an answer given during requestPermission is not
    // missed.
    m_geoloc->addEventListener(PermissionEvent::PERMISSION_STATUS, {this, &GPS::onPermission});
    m_geoloc->requestPermission();
}

void GPS::onPermission(PermissionEvent& event) {
    if (event.status() == PermissionStatus::granted) {
        Monitoring::log(Criticality::info, "GPS permission granted", "gps", "permission");
        initGeoloc();
    } else {
        Monitoring::log(Criticality::info, "GPS permission denied", "gps", "permission");
    }
    // Runs after a denial too, so that whoever waits on init is not held up.
    if (m_initDone) {
        m_initDone();
    }
}

void GPS::initGeoloc() {
    m_geoloc->setRequestedUpdateInterval(updateInterval);
    m_geoloc->addEventListener(StatusEvent::STATUS, {this, &GPS::onStatusChanged});
    // A sensor that starts muted is left alone; onStatusChanged begins the updates once it is
    // unmuted.
    if (!m_geoloc->muted()) {
        startUpdating();
    }
}

void GPS::onStatusChanged(StatusEvent&) {
    if (m_geoloc->muted()) {
        stopUpdating();
    } else {
        startUpdating();
    }
}

void GPS::startUpdating() {
    // The flag keeps repeated status events from registering onUpdate twice.
    if (!m_updating) {
        m_updating = true;
        m_geoloc->addEventListener(GeolocationEvent::UPDATE, {this, &GPS::onUpdate});
    }
}

void GPS::stopUpdating() {
    if (m_updating) {
        m_updating = false;
        m_geoloc->removeEventListener(GeolocationEvent::UPDATE, {this, &GPS::onUpdate});
    }
}

void GPS::onUpdate(GeolocationEvent& event) {
    m_data.lat = event.latitude();
    m_data.lon = event.longitude();
    m_data.acc = event.horizontalAccuracy();
}

std::string GPS::getDataJson() const {
    return m_data.toJsonStr();
}

} // namespace util
