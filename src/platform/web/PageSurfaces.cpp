#include "platform/web/PageSurfaces.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace platform::web {

namespace {
constexpr std::pair<std::string_view, std::string_view> asks[] = {
    {"display", "a screen to share"},
    {"usb", "a USB device"},
    {"hid", "an HID device"},
    {"serial", "a serial port"},
    {PageSurfaces::fileChooser, "a file"},
    {"notifications", "leave to show notifications"},
    {"location", "the device's location"},
    {"keyboard", "the keyboard locked to it"},
    {"pointer", "the pointer locked to it"},
    {"credentials", "a passkey or a saved sign-in"},
    {PageSurfaces::otherProgram, "another program to open an address"},
    {"print", "a printout"},
};
} // namespace

// A method replaced keeps its name and takes no `new`, as the browser's own. A screen to share, the locks and
// credentials are refused here as the browser refuses them, with a rejected promise (and the pointer lock's error
// event); the rest go on to the browser, which refuses them itself.
std::string_view PageSurfaces::script() {
    return R"js((() => {
  const report = globalThis.__quorventSurface;
  try { delete globalThis.__quorventSurface; } catch (error) {}
  const tell = (what) => {
    if (typeof report === 'function') {
      try { report(what); } catch (error) {}
    }
  };
  const apply = Reflect.apply;
  const refusal = (message) => Promise.reject(new DOMException(message, 'NotAllowedError'));
  const replace = (owner, name, what, refuse) => {
    try {
      const original = owner && owner[name];
      if (typeof original !== 'function') return;
      owner[name] = {[name](...args) {
        tell(what);
        return refuse ? refuse(this) : apply(original, this, args);
      }}[name];
    } catch (error) {}
  };
  // The browser would still draw its picker for a moment before it refuses it.
  replace(globalThis.MediaDevices?.prototype, 'getDisplayMedia', 'display',
          () => refusal('Permission denied by the host.'));
  replace(globalThis.USB?.prototype, 'requestDevice', 'usb');
  replace(globalThis.HID?.prototype, 'requestDevice', 'hid');
  replace(globalThis.Serial?.prototype, 'requestPort', 'serial');
  for (const name of ['showOpenFilePicker', 'showSaveFilePicker', 'showDirectoryPicker']) {
    replace(globalThis, name, 'file');
  }
  replace(globalThis.Notification, 'requestPermission', 'notifications');
  replace(globalThis.Geolocation?.prototype, 'getCurrentPosition', 'location');
  replace(globalThis.Geolocation?.prototype, 'watchPosition', 'location');
  replace(globalThis.Keyboard?.prototype, 'lock', 'keyboard', () => refusal('The keyboard cannot be locked.'));
  // The browser asks for a security key over the page, and offers to keep a sign-in: the game's browser keeps none.
  for (const name of ['get', 'create', 'store']) {
    replace(globalThis.CredentialsContainer?.prototype, name, 'credentials', () => refusal('No credentials here.'));
  }
  // A print preview over the page would hold its script until someone closed it, which nobody can: nothing is
  // printed, and the page goes on at once (the browser's own printing is off as well, for a document the
  // script does not reach).
  replace(globalThis, 'print', 'print', () => undefined);
  const dispatch = EventTarget.prototype.dispatchEvent;
  replace(globalThis.Element?.prototype, 'requestPointerLock', 'pointer', (element) => {
    try {
      const owner = element.ownerDocument;
      setTimeout(() => apply(dispatch, owner, [new Event('pointerlockerror')]));
    } catch (error) {}
    return refusal('The pointer cannot be locked.');
  });
})();)js";
}

std::optional<std::string> PageSurfaces::described(std::string_view payload) {
    const auto ask =
        std::find_if(std::begin(asks), std::end(asks), [payload](const auto& entry) { return entry.first == payload; });
    return ask == std::end(asks) ? std::nullopt : std::optional<std::string>(ask->second);
}

} // namespace platform::web
