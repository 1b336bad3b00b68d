// Reads any text as XML and applies its root element to a camera as its scene-file item, then writes the
// camera out again.
#include "quorvent/standard/camera/Camera.h"
#include "quorvent/standard/camera/CameraXmlItem.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorvent::standard::camera::CameraXmlItem;
    pugi::xml_document document;
    if (!document.load_buffer(data, size)) {
        return 0;
    }
    quorvent::standard::camera::Camera camera;
    CameraXmlItem::read(camera, document.document_element());
    pugi::xml_document written;
    CameraXmlItem::write(camera, written);
    return 0;
}
