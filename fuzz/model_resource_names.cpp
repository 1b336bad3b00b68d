// Stores resources of any names, one a line of the input, into models of each kind of descriptor: every
// store must end, whatever the name.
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
#include <string_view>

namespace {

// Three models that differ in how they place resources: single bitmaps listed per animation, a
// "map" composition with a depth type and a named element, and a "simple" one drawn from a
// spritesheet. Adjacent literals join into one string and only a comma ends an entry, so a dropped
// comma would merge two models into one text.
constexpr const char* descriptors[] = {
    R"(<model><header fps="12"/><animations><animation name="walk" angles="8" length="4"/></animations>)"
    R"(<resourceType display="bitmap-single"/><resources><element><animation name="walk">)"
    R"(<resource a="450" f="3"/></animation></element></resources></model>)",
    R"(<model><header fps="15" compType="map"/><animations><animation name="walk" angles="4" length="2"/>)"
    R"(</animations><elements><element name="body"/></elements>)"
    R"(<resourceType display="bitmap-single" depth="binary-depth-zmap"/><resources><element name="body">)"
    R"(<animation name="walk"><resource a="0" f="1"/></animation></element></resources></model>)",
    R"(<model><header compType="simple"/><animations><animation name="idle" angles="1" length="3"/></animations>)"
    R"(<elements><element name="all"/></elements><spritesheet><description file="color/all/idle/atlas.png" )"
    R"(id="a0" element="all"/></spritesheet><resourceType display="spritesheet"/></model>)",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Both values are built on the first call and shared by every later input.
    static const quorvent::assets::AssetValue bitmap(platform::display::BitmapData::create(2, 2, true, 0xFF00FF00u));
    static const quorvent::assets::AssetValue bytes(std::make_shared<platform::utils::ByteArray>(12, std::uint8_t{1}));
    const std::string_view names(reinterpret_cast<const char*>(data), size);
    for (const char* descriptor : descriptors) {
        // A fresh library for each descriptor keeps names stored under one model from affecting
        // the next.
        auto library = std::make_shared<quorvent::iso::model::ModelLibrary>();
        quorvent::iso::model::descriptor::DescriptorReaderFactory factory;
        const auto reader = factory.get(descriptor, library, "fuzz");
        const auto storer = reader ? reader->read() : nullptr;
        if (storer == nullptr) {
            continue;
        }
        // The bound includes names.size(), so empty input still stores one empty name. "a\nb"
        // gives "a" from 0 to 1, then "b" from 2 to 3, and start 4 ends the loop; "a\n" gives "a"
        // and an empty name.
        for (std::size_t start = 0; start <= names.size();) {
            std::size_t end = names.find('\n', start);
            end = end == std::string_view::npos ? names.size() : end;
            const std::string name(names.substr(start, end - start));
            storer->store(name, bitmap, nullptr, nullptr);
            // The second store reuses the name just given to a bitmap, so it also covers a
            // repeated name with another kind of value.
            storer->store(name, bytes, nullptr, nullptr);
            start = end + 1;
        }
    }
    return 0;
}
