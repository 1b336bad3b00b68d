#include "game/web/AneBridge.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <utility>

namespace web {

using platform::ecma::formatText;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

AneBridge::AneBridge(ScanFunction qrScanned, ScanFunction beaconScanned)
    : m_qrScanned(std::move(qrScanned)), m_beaconScanned(std::move(beaconScanned)) {}

void AneBridge::stopScanBeacons() {
    m_isScanningBLE = false;
    Monitoring::log(Criticality::debug, "stop BLE scan", "ane");
}

void AneBridge::startScanBeacons() {
    if (m_isScanningBLE) {
        return;
    }
    m_isScanningBLE = true;
    Monitoring::log(Criticality::debug, "starting BLE scan", "ane");
}

// No scanner: nothing is ever scanned.
void AneBridge::scanQRCode() {}

void AneBridge::dispose() {
    m_qrScanned = nullptr;
    m_beaconScanned = nullptr;
}

// A scanned QR code is not passed on.
void AneBridge::OnQRCodeScanned(const std::string&) {}

void AneBridge::OnBeaconNamesScanned(const std::string& data) {
    Monitoring::log(Criticality::info, formatText("beacon : {}", data), "webview");
    if (m_beaconScanned) {
        m_beaconScanned(data);
    }
}

} // namespace web
