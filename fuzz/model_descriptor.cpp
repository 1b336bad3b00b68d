// Reads a model descriptor from arbitrary bytes into a library, then stores a few resources through the
// storer it gives.
#include "platform/display/BitmapData.h"
#include "platform/utils/ByteArray.h"
#include "quorvent/assets/AssetValue.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/iso/model/descriptor/DescriptorReaderFactory.h"
#include "quorvent/iso/model/storer/ModelStorer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto lib = std::make_shared<quorvent::iso::model::ModelLibrary>();
    quorvent::iso::model::descriptor::DescriptorReaderFactory factory;
    const auto reader = factory.get(text, lib, "fuzz");
    if (reader == nullptr) {
        return 0;
    }
    const auto storer = reader->read();
    if (storer == nullptr) {
        return 0;
    }
    const quorvent::assets::AssetValue bitmap(platform::display::BitmapData::create(2, 2, true, 0xFF00FF00u));
    const quorvent::assets::AssetValue bytes(std::make_shared<platform::utils::ByteArray>(12, std::uint8_t{1}));
    // A relative depth map of 4 x 4 pixels, for the places the descriptor gives its atlas.
    const quorvent::assets::AssetValue depthAtlas(
        std::make_shared<platform::utils::ByteArray>(std::vector<std::uint8_t>{0, 4, 0, 4, 0x5A, 0xA5, 0x0F, 0xF0}));
    for (const char* name :
         {"color/body/walk/450/0003.png", "depth/body/walk/0/0001.zmap", "color/all/idle/atlas.png",
          "depth/body/atlas.zmap", "depth/body/atlas.abszmap", "x_y_walk_body_900_C_0001.png", "talk/all.swf"}) {
        storer->store(name, bitmap, nullptr, nullptr);
        storer->store(name, bytes, nullptr, nullptr);
        storer->store(name, depthAtlas, nullptr, nullptr);
    }
    return 0;
}
