#pragma once

#include <functional>
#include <string>

namespace web {

// Between a page and a device scanner of QR codes and radio beacons. The program has no such scanner: the
// bridge only keeps whether a beacon scan was asked for, and nothing raises a scanner event.
class AneBridge {
public:
    using ScanFunction = std::function<void(const std::string& scanned)>;

    AneBridge(ScanFunction qrScanned, ScanFunction beaconScanned);

    void stopScanBeacons();
    void startScanBeacons();
    void scanQRCode();
    void dispose();
    void OnQRCodeScanned(const std::string& code);
    void OnBeaconNamesScanned(const std::string& data);

    [[nodiscard]] bool isScanningBLE() const { return m_isScanningBLE; }

private:
    ScanFunction m_qrScanned;
    ScanFunction m_beaconScanned;
    bool m_isScanningBLE = false;
};

} // namespace web
