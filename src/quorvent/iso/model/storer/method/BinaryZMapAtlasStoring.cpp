/*
 * Splits one binary depth atlas into a depth map per frame. storeAtlas parses the whole map, then
 * goes through the element's frames and keeps those whose colour sheet has the same atlasPath as
 * the depth file. storeFrame checks that the frame's rectangle lies inside the atlas, cuts it out
 * and puts the result in the model. The cut works on the raw bytes in either form, bit-packed
 * relative heights or four-byte absolute ones, and builds a new binary map that ZMap reads again.
 */
#include "quorvent/iso/model/storer/method/BinaryZMapAtlasStoring.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/display/img/spriteSheet/SpriteSheet.h"
#include "quorvent/display/img/spriteSheet/SpriteSheetInfo.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <utility>
#include <vector>

namespace quorvent::iso::model::storer::method {

using composition::utils::zmap::ZMap;
using display::img::spriteSheet::SpriteSheetInfo;
using platform::ecma::formatText;
using platform::ecma::inQuotes;

namespace {

// Puts the least significant byte first: 258 becomes 2, 1, 0, 0.
void appendLittleEndian(ZMap::Bytes& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Reads zero past the end, so copyBits can load two bytes even when it stands at the last one.
std::uint32_t byteAt(const ZMap::Bytes& bytes, std::size_t index) {
    return index < bytes.size() ? bytes[index] : 0u;
}

// Copies `count` bits from bit `from` of `source` to bit `to` of `target` (zeros there), most significant
// bit first, a byte's worth at a time.
void copyBits(const ZMap::Bytes& source, std::size_t from, ZMap::Bytes& target, std::size_t to, std::size_t count) {
    while (count > 0) {
        const std::size_t taken = std::min<std::size_t>(count, 8);
        // A piece of up to 8 bits that starts up to 7 bits into a byte spans at most 15, so two
        // bytes hold it. With from at 5 and 8 bits taken, the window moves right by 3. With to at
        // 3, the bits move left by 5, which gives 5 of them to the first target byte and 3 to the
        // next.
        const std::uint32_t window = byteAt(source, from / 8) << 8 | byteAt(source, from / 8 + 1);
        const std::uint32_t bits = (window >> (16 - from % 8 - taken)) & ((1u << taken) - 1);
        const std::uint32_t placed = bits << (16 - to % 8 - taken);
        target[to / 8] |= static_cast<std::uint8_t>(placed >> 8);
        // At the last target byte there is no next one; a piece that fits the target has no bits
        // left over for it.
        if (to / 8 + 1 < target.size()) {
            target[to / 8 + 1] |= static_cast<std::uint8_t>(placed);
        }
        from += taken;
        to += taken;
        count -= taken;
    }
}

// A frame's column is one run of the atlas's values (they go column by column), so the cut copies runs.
std::shared_ptr<ZMap> cutRelative(const ZMap& atlas, const SpriteSheetInfo& place, std::uint32_t elemsNb) {
    // The bits per value: an elemsNb of 5 needs 3, so a frame of 2 by 3 takes 18 bits, rounded up
    // to 3 bytes behind the 4 header bytes. An elemsNb of 0 or above maxElemsNb gives 0 bits, and
    // the result is the header alone.
    const std::size_t bits = elemsNb > ZMap::maxElemsNb ? 0 : static_cast<std::size_t>(std::bit_width(elemsNb));
    const auto width = static_cast<std::size_t>(place.width);
    const auto height = static_cast<std::size_t>(place.height);
    auto bytes = std::make_shared<ZMap::Bytes>(4 + (bits * width * height + 7) / 8, 0);
    (*bytes)[0] = static_cast<std::uint8_t>(width >> 8);
    (*bytes)[1] = static_cast<std::uint8_t>(width);
    (*bytes)[2] = static_cast<std::uint8_t>(height >> 8);
    (*bytes)[3] = static_cast<std::uint8_t>(height);
    const ZMap::Bytes& source = *atlas.GetDatas();
    for (std::size_t x = 0; x < width; ++x) {
        // Counts the atlas values before this run: with an atlas height of 10, place.x 2, place.y
        // 3 and x 1 it is 10 * 3 + 3 = 33. At 3 bits each, behind the 32 header bits, the run
        // starts at bit 131.
        const std::size_t first = std::size_t{atlas.GetHeight()} * (static_cast<std::size_t>(place.x) + x) +
                                  static_cast<std::size_t>(place.y);
        copyBits(source, 32 + bits * first, *bytes, 32 + bits * height * x, bits * height);
    }
    return ZMap::CreateZMapFromBinary(std::move(bytes), elemsNb, true);
}

std::shared_ptr<ZMap> cutAbsolute(const ZMap& atlas, const SpriteSheetInfo& place) {
    const auto width = static_cast<std::size_t>(place.width);
    const auto height = static_cast<std::size_t>(place.height);
    auto bytes = std::make_shared<ZMap::Bytes>();
    bytes->reserve(8 + 4 * width * height);
    appendLittleEndian(*bytes, static_cast<std::uint32_t>(width));
    appendLittleEndian(*bytes, static_cast<std::uint32_t>(height));
    const ZMap::Bytes& source = *atlas.GetDatas();
    for (std::size_t x = 0; x < width; ++x) {
        const std::size_t first = std::size_t{atlas.GetHeight()} * (static_cast<std::size_t>(place.x) + x) +
                                  static_cast<std::size_t>(place.y);
        // Each value is four whole bytes behind an 8-byte header, so value 33 starts at byte 140
        // and a column can be copied as one byte range.
        const auto begin = source.begin() + static_cast<std::ptrdiff_t>(8 + 4 * first);
        bytes->insert(bytes->end(), begin, begin + static_cast<std::ptrdiff_t>(4 * height));
    }
    return ZMap::CreateZMapFromBinary(std::move(bytes), 0, false);
}

// The place's rectangle of the atlas, which holds it, as a map of its own in the atlas's form.
std::shared_ptr<ZMap> cut(const ZMap& atlas, const SpriteSheetInfo& place, std::uint32_t elemsNb) {
    return atlas.IsRelativeHeight() ? cutRelative(atlas, place, elemsNb) : cutAbsolute(atlas, place);
}

// Has to hold before cut is called, whose offsets are not checked again. The sums are taken in 64
// bits so that a large x plus width cannot overflow; a frame ending exactly at the atlas edge is
// inside.
bool inside(const SpriteSheetInfo& place, const ZMap& atlas) {
    return place.x >= 0 && place.y >= 0 && place.width >= 0 && place.height >= 0 &&
           std::int64_t{place.x} + place.width <= std::int64_t{atlas.GetWidth()} &&
           std::int64_t{place.y} + place.height <= std::int64_t{atlas.GetHeight()};
}

} // namespace

// The handler given to the base captures this before the members are set, so it must not run
// during construction. A negative elementNb becomes 0, which keeps the later casts to unsigned
// from giving a huge count.
BinaryZMapAtlasStoring::BinaryZMapAtlasStoring(std::shared_ptr<Composed> model, Managers managers,
                                               std::int32_t elementNb)
    : StoringMethod(StoringType::spritesheet, tools::container::classKey<platform::utils::ByteArray>(),
                    [this](const StoringInfo& i, const Resource& b) { return storeAtlas(i, b); }),
      m_model(std::move(model)),
      m_managers(std::move(managers)),
      m_elementNb(std::max(0, elementNb)) {}

// "depth/a/b.zmap" and "color/a/b.png" both give "a/b". A dot counts only after the last slash, so
// "depth/v1.2/b" keeps "v1.2/b". The result is a view into the argument and lives no longer than
// its characters.
std::string_view BinaryZMapAtlasStoring::atlasPath(std::string_view file) {
    const std::size_t folder = file.find('/');
    const std::string_view path = folder == std::string_view::npos ? file : file.substr(folder + 1);
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    const bool hasExtension = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    return hasExtension ? path.substr(0, dot) : path;
}

bool BinaryZMapAtlasStoring::storeAtlas(const StoringInfo& info, const Resource& bytes) {
    const auto found = m_managers.find(info.element);
    const auto element = m_model == nullptr ? nullptr : m_model->get(info.element);
    if (found == m_managers.end() || found->second == nullptr || element == nullptr) {
        return false;
    }
    const Manager& manager = *found->second;
    const std::string file = info.getAdditional("filename").value_or("");
    ZMap atlas;
    // A map shorter than its header says was logged by the map; its entry counts as refused.
    if (!atlas.initFromBinary(bytes, static_cast<std::uint32_t>(m_elementNb), info.suffix != "abszmap")) {
        return false;
    }
    // A view into file, which therefore has to stay unchanged until the loop and the log below are
    // done.
    const std::string_view path = atlasPath(file);
    bool served = false;
    bool whole = true;
    for (std::int32_t index = 0; index < element->getDataNb(); ++index) {
        const SpriteSheetInfo* place = manager.getInfo(index);
        const auto sheet = place == nullptr ? nullptr : manager.getSpriteSheet(place->spriteSheetId);
        if (sheet == nullptr || atlasPath(sheet->resourceName) != path) {
            continue;
        }
        served = true;
        // storeFrame stands before the && so that it still runs after an earlier frame was
        // refused.
        whole = storeFrame(file, info.element, index, atlas, *place) && whole;
    }
    if (!served) {
        log(formatText("No colour atlas of element {} matches the depth atlas {}, returning false.",
                       inQuotes(info.element), inQuotes(file)));
    }
    // One refused frame makes the answer false, although the other matching frames already have
    // their maps in the model.
    return served && whole;
}

bool BinaryZMapAtlasStoring::storeFrame(const std::string& file, const std::string& element, std::int32_t index,
                                        const ZMap& atlas, const SpriteSheetInfo& place) {
    if (!inside(place, atlas)) {
        monitoring::Monitoring::log(
            monitoring::Criticality::warning,
            formatText("Frame \"{}\" of element {} lies outside the \"{}\" x \"{}\" pixels of the depth atlas {}; it "
                       "keeps no depth map.",
                       index, inQuotes(element), atlas.GetWidth(), atlas.GetHeight(), inQuotes(file)),
            "assets", "", "");
        return false;
    }
    // The cut has its own copy of the bytes, so the model's map does not depend on the atlas,
    // which ends with storeAtlas.
    m_model->setData(element, index, cut(atlas, place, static_cast<std::uint32_t>(m_elementNb)));
    return true;
}

} // namespace quorvent::iso::model::storer::method
