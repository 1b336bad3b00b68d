/*
 * Turns packed records into a stack of layers and packs zones into a record of the same layout.
 * Reading takes a record's header, checks its counts, takes its values and pushes the finished
 * layer on the front of the stack, so the last record ends on top. The first bad record ends the
 * reading, but the layers built before it are still returned. Writing splits the zones into
 * rectangles and points, checks that every number fits, and only then appends. ZLayerComposer
 * walks a stack from the top and counts on falling positions, so records belong in the bytes in
 * ascending position.
 */
#include "quorvent/iso/composition/utils/layer/ZLayer.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/iso/composition/utils/layer/ByteCursor.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <cmath>
#include <limits>
#include <string>

namespace quorvent::iso::composition::utils::layer {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;

namespace {

// The one value size that selects bytes when reading; any other is read as 16-bit words, for which
// the writer puts 16.
constexpr std::int16_t byteValueSize = 8;

struct RecordHeader {
    std::int16_t position = 0;
    std::int16_t rectangleValues = 0;
    std::int16_t pointValues = 0;
    std::int16_t valueSize = 0;
};

// The offset is that of the record's first byte, not of the place where its reading failed.
void warnDropped(std::size_t offset, const std::string& why) {
    Monitoring::log(Criticality::warning,
                    formatText("Layer-zone record at byte {} {}; it and what follows are dropped.", offset, why),
                    "composition", "zlayer");
}

// The first failed read ends the chain and leaves the header partly filled, so it must not be used
// after false.
bool readHeader(ByteCursor& cursor, RecordHeader& header) {
    return cursor.readInt16(header.position) && cursor.readInt16(header.rectangleValues) &&
           cursor.readInt16(header.pointValues) && cursor.readInt16(header.valueSize);
}

// The values of one record; false when the bytes end before them.
bool readValues(ByteCursor& cursor, const RecordHeader& header, std::vector<std::int32_t>& values) {
    const std::size_t count = static_cast<std::size_t>(header.rectangleValues) + header.pointValues;
    const bool bytes = header.valueSize == byteValueSize;
    // Checked once up front, which lets the loop ignore the results of its reads. Counts of 4 and
    // 2 need 6 bytes as bytes and 12 as words. The caller must have refused negative counts, as
    // they would wrap in this unsigned sum.
    if (cursor.remaining() < count * (bytes ? 1 : 2)) {
        return false;
    }
    values.clear();
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes) {
            std::uint8_t byte = 0;
            cursor.readUint8(byte);
            values.push_back(byte);
        } else {
            std::int16_t word = 0;
            cursor.readInt16(word);
            values.push_back(word);
        }
    }
    return true;
}

std::shared_ptr<ZLayer> makeLayer(const RecordHeader& header, const std::vector<std::int32_t>& values) {
    // Counts that are not multiples of 4 and 2 make zones read past the values: those read 0.
    const auto value = [&values](std::int32_t k) { return k < std::ssize(values) ? values[k] : 0; };
    auto layer = std::make_shared<ZLayer>();
    layer->m_Position = header.position;
    const std::int32_t rectangleValues = header.rectangleValues;
    const std::int32_t count = rectangleValues + header.pointValues;
    layer->m_Zones.reserve(static_cast<std::size_t>(rectangleValues / 4 + 1 + header.pointValues / 2 + 1));
    std::int32_t k = 0;
    if (rectangleValues > 0) {
        do {
            layer->m_Zones.emplace_back(value(k), value(k + 1), value(k + 2), value(k + 3));
            k += 4;
        } while (k < rectangleValues);
    }
    // k goes on from where the rectangles stopped. With counts 4 and 2 the rectangle takes values
    // 0 to 3 and the point values 4 and 5; with 5 and 0 a second rectangle takes value 4 and three
    // zeros.
    for (; k < count; k += 2) {
        layer->m_Zones.emplace_back(value(k), value(k + 1), 1, 1);
    }
    return layer;
}

// False for NaN too, since both comparisons then fail.
bool fitsInt16(double value) {
    return value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max();
}

// High byte first, as readInt16 expects: 300 becomes 01 2C and -2 becomes FF FE. The value must
// have passed fitsInt16, because casting a double outside the range is undefined.
void writeInt16(std::vector<std::uint8_t>& out, double value) {
    const auto word = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
    out.push_back(static_cast<std::uint8_t>(word >> 8));
    out.push_back(static_cast<std::uint8_t>(word));
}

} // namespace

ZLayer::Stack ZLayer::CreateZLayersFromBinary(std::span<const std::uint8_t> bytes) {
    Stack stack;
    ByteCursor cursor(bytes);
    RecordHeader header;
    std::vector<std::int32_t> values;
    while (cursor.remaining() > 0) {
        const std::size_t start = cursor.position();
        if (!readHeader(cursor, header)) {
            warnDropped(start, "is cut short in its header");
            break;
        }
        if (header.rectangleValues < 0 || header.pointValues < 0) {
            warnDropped(start, "has a negative value count");
            break;
        }
        if (!readValues(cursor, header, values)) {
            warnDropped(start, "announces more values than the bytes hold");
            break;
        }
        stack.push_front(makeLayer(header, values));
    }
    return stack;
}

bool ZLayer::CreateFromOptimiser(std::vector<std::uint8_t>& out, std::int32_t position,
                                 std::span<const tools::math::Rectangle> zones) {
    std::vector<double> rectangleValues;
    std::vector<double> pointValues;
    for (const tools::math::Rectangle& zone : zones) {
        // Written as a negation so that a NaN side is skipped as well.
        if (!(zone.width > 0 && zone.height > 0)) {
            continue;
        }
        if (zone.width == 1 && zone.height == 1) {
            pointValues.insert(pointValues.end(), {std::trunc(zone.x), std::trunc(zone.y)});
        } else {
            rectangleValues.insert(rectangleValues.end(), {std::trunc(zone.x), std::trunc(zone.y),
                                                           std::trunc(zone.width), std::trunc(zone.height)});
        }
    }
    // Points go after all rectangles whatever the order of the zones, because the reader tells the
    // two apart only by place.
    std::vector<double> values = std::move(rectangleValues);
    const auto rectangleCount = static_cast<double>(values.size());
    values.insert(values.end(), pointValues.begin(), pointValues.end());
    bool fits = fitsInt16(position) && fitsInt16(rectangleCount) && fitsInt16(static_cast<double>(pointValues.size()));
    // The choice holds for the whole record: a single 300 makes every value a word. The position
    // is not tested, as header fields are always words.
    bool bytes = true;
    for (const double value : values) {
        fits = fits && fitsInt16(value);
        bytes = bytes && value >= 0 && value <= 255;
    }
    // The output may already hold earlier records, so nothing is appended before the whole record
    // is known to fit.
    if (!fits) {
        Monitoring::log(
            Criticality::error,
            formatText("Layer-zone record of position {} has a value that does not fit in 16 bits; nothing is written.",
                       position),
            "composition", "zlayer");
        return false;
    }
    // For position 3 with zones (10, 20, 30, 40) and (5, 6, 1, 1) the header is 3, 4, 2, 8 and six
    // bytes follow, 14 in all.
    writeInt16(out, position);
    writeInt16(out, rectangleCount);
    writeInt16(out, static_cast<double>(pointValues.size()));
    writeInt16(out, bytes ? byteValueSize : 16);
    for (const double value : values) {
        if (bytes) {
            out.push_back(static_cast<std::uint8_t>(value));
        } else {
            writeInt16(out, value);
        }
    }
    return true;
}

} // namespace quorvent::iso::composition::utils::layer
