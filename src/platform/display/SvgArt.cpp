/*
 * Turns SVG text into a picture whose elements are looked up, measured and drawn by id. The same
 * bytes are parsed twice: pugixml's tree answers for ids, attributes and costs, while librsvg's
 * handle measures and draws. read() takes the bytes through the size cap, the text check, the id
 * index, the cost and librsvg in that order, and builds an object only when all of them pass, so
 * the other methods use the parsed state without testing it. draw() does not consult maxPixels();
 * keeping to that limit is left to the caller.
 */
#include "platform/display/SvgArt.h"

#include "platform/display/SvgCost.h"
#include "platform/display/SvgMarkup.h"
#include "platform/ecma/FormatText.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <pugixml.hpp>

#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

namespace platform::display {

namespace {

struct HandleRelease {
    // unique_ptr calls its deleter only for a non-null pointer, so no null test is needed here.
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleRelease>;

// Takes the message of a librsvg failure and frees it.
std::string takeMessage(GError* error) {
    // The message belongs to the error, so it is copied before g_error_free releases both.
    std::string message = error != nullptr && error->message != nullptr ? error->message : "unknown failure";
    if (error != nullptr) {
        g_error_free(error);
    }
    return message;
}

geom::Rectangle toRectangle(const RsvgRectangle& r) {
    return {r.x, r.y, r.width, r.height};
}

// librsvg's layer calls name an element as "#eye" for the id "eye". Callers may pass c_str() of
// the result straight into such a call, as the temporary string lives until the call's statement
// ends.
std::string fragment(std::string_view id) {
    return "#" + std::string(id);
}

} // namespace

// The nodes in elements are only pointers into document, and cost looks its entries up by the same
// nodes, so document must stay loaded and unchanged as long as either is used. The cost is filled
// in partway through read() and is set in every finished picture.
struct SvgArt::Parsed {
    pugi::xml_document document;
    std::map<std::string, pugi::xml_node, std::less<>> elements;
    std::optional<SvgCost> cost;
    Handle handle;
    RsvgRectangle viewport{};
};

namespace {

// Indexes the elements by id, walking without recursion; false with the reason past the caps.
bool indexElements(pugi::xml_node root, std::map<std::string, pugi::xml_node, std::less<>>& elements,
                   std::string& error) {
    // The root counts as depth 1, so with a cap of 64 the 64th level passes and the 65th is
    // refused.
    std::vector<std::pair<pugi::xml_node, int>> pending{{root, 1}};
    std::size_t count = 0;
    while (!pending.empty()) {
        // A copy, not a reference: pop_back() destroys the entry it came from.
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (++count > SvgArt::maxElements) {
            error = ecma::formatText("more than {} elements", static_cast<double>(SvgArt::maxElements));
            return false;
        }
        if (depth > SvgArt::maxDepth) {
            error = ecma::formatText("elements nested deeper than {}", SvgArt::maxDepth);
            return false;
        }
        // One element per id: the cost of the one librsvg draws is the one counted. A reference to an id
        // holding a blank, a quote, a bracket or a separator would be read otherwise by the weighing.
        if (const auto id = node.attribute("id"); !id.empty()) {
            // An id "a(b" named by url(#a(b) would be cut at the bracket and looked up as "a", so
            // another element's cost could be counted.
            if (!SvgCost::plainId(id.value())) {
                error =
                    ecma::formatText("the id {} holding a character that ends a reference", ecma::inQuotes(id.value()));
                return false;
            }
            if (!elements.try_emplace(id.value(), node).second) {
                error = ecma::formatText("the id {} given twice", ecma::inQuotes(id.value()));
                return false;
            }
        }
        // Children are pushed last to first so that they are popped in document order, which makes
        // the reported error the first one in the text.
        for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling()) {
            if (child.type() == pugi::node_element) {
                pending.emplace_back(child, depth + 1);
            }
        }
    }
    return true;
}

// The picture's view box, or its size from the origin when it has none.
bool viewportOf(RsvgHandle* handle, RsvgRectangle& viewport) {
    gboolean hasWidth = FALSE;
    gboolean hasHeight = FALSE;
    gboolean hasViewBox = FALSE;
    RsvgLength width{};
    RsvgLength height{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox, &viewport);
    // A view box with an empty side refuses the picture; the width and height are not tried in its
    // place.
    if (hasViewBox) {
        return viewport.width > 0 && viewport.height > 0;
    }
    double w = 0;
    double h = 0;
    // Fails for sizes in percent, which give no pixel size on their own.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) {
        return false;
    }
    viewport = RsvgRectangle{0, 0, w, h};
    return true;
}

// The pixels of each layer librsvg makes when drawing under the matrix: the bounds of the view box carried by
// the matrix's linear part, in whole pixels (turned, each side spans both).
double layerPixels(const RsvgRectangle& viewport, const geom::Matrix& matrix) {
    // Absolute values keep the two terms from cancelling out. A view box of 100 by 50 turned by 45
    // degrees gives 0.7071 * 100 + 0.7071 * 50 = 106.07 for each side, rounded up to 107, so 11449
    // pixels.
    const double width = std::ceil(std::abs(matrix.a) * viewport.width + std::abs(matrix.c) * viewport.height);
    const double height = std::ceil(std::abs(matrix.b) * viewport.width + std::abs(matrix.d) * viewport.height);
    return width * height;
}

} // namespace

SvgArt::SvgArt(std::unique_ptr<Parsed> parsed) : m_parsed(std::move(parsed)) {}

// Defined here because deleting m_parsed needs the full Parsed, which the header only declares.
SvgArt::~SvgArt() = default;

std::shared_ptr<const SvgArt> SvgArt::read(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() > maxBytes) {
        error = ecma::formatText("larger than the cap of {} bytes", static_cast<double>(maxBytes));
        return nullptr;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (const char* refused = SvgMarkup::refusal(text)) {
        error = refused;
        return nullptr;
    }
    auto parsed = std::make_unique<Parsed>();
    // load_buffer works on its own copy, so the document does not depend on the caller's bytes
    // after read() returns. The encoding is fixed instead of being guessed from the first bytes.
    const auto result =
        parsed->document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        error = ecma::formatText("not well-formed XML ({} at byte {})", result.description(),
                                 static_cast<double>(result.offset));
        return nullptr;
    }
    const pugi::xml_node root = parsed->document.document_element();
    // The whole name is compared, so a root written with a prefix, such as svg:svg, is refused.
    if (std::string_view(root.name()) != "svg") {
        error = "not an SVG picture";
        return nullptr;
    }
    if (!indexElements(root, parsed->elements, error)) {
        return nullptr;
    }
    // Weighed before librsvg gets the bytes, so a picture past the caps is never handed to it.
    parsed->cost = SvgCost::read(root, parsed->elements, error);
    if (!parsed->cost) {
        return nullptr;
    }
    GError* failure = nullptr;
    // No base file: references to other files cannot be resolved, so none is read.
    parsed->handle.reset(rsvg_handle_new_from_data(bytes.data(), bytes.size(), &failure));
    if (parsed->handle == nullptr) {
        error = "not drawable: " + takeMessage(failure);
        return nullptr;
    }
    if (!viewportOf(parsed->handle.get(), parsed->viewport)) {
        error = "no size";
        return nullptr;
    }
    // Measuring an element runs its filters and masks over the view box: drawing at its own size must be
    // affordable.
    if (SvgCost::maxPixels(parsed->cost->of(root), layerPixels(parsed->viewport, geom::Matrix())) == 0) {
        error = ecma::formatText("filters and layers too costly for a picture of its size ({} by {})",
                                 parsed->viewport.width, parsed->viewport.height);
        return nullptr;
    }
    // The constructor is private, which rules out make_shared.
    return std::shared_ptr<const SvgArt>(new SvgArt(std::move(parsed)));
}

std::shared_ptr<const SvgArt> SvgArt::load(const std::filesystem::path& file, std::string& error) {
    std::error_code code;
    if (!std::filesystem::is_regular_file(file, code)) {
        error = ecma::formatText("{}: cannot be read", file.string());
        return nullptr;
    }
    const auto size = std::filesystem::file_size(file, code);
    // Checked before reading so that a huge file is not loaded into memory; read() applies the cap
    // again to the bytes actually obtained.
    if (code || size > maxBytes) {
        error = ecma::formatText("{}: larger than the cap of {} bytes", file.string(), static_cast<double>(maxBytes));
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that failed to open yields no bytes; without this test it would be refused for its
    // content instead.
    if (!in.good() && !in.eof()) {
        error = ecma::formatText("{}: cannot be read", file.string());
        return nullptr;
    }
    auto art = read(bytes, error);
    if (art == nullptr) {
        error = file.string() + ": " + error;
    }
    return art;
}

bool SvgArt::has(std::string_view id) const {
    return m_parsed->elements.find(id) != m_parsed->elements.end();
}

// Doubling the scale makes each layer four times as large, 100 by 50 growing from 5000 to 20000
// pixels, and leaves less for the element itself. Where no layers are counted, the scale changes
// nothing.
std::uint64_t SvgArt::maxPixels(std::string_view id, const geom::Matrix& matrix) const {
    const auto found = m_parsed->elements.find(id);
    return found == m_parsed->elements.end()
               ? 0
               : SvgCost::maxPixels(m_parsed->cost->of(found->second), layerPixels(m_parsed->viewport, matrix));
}

// Keeps each answer in m_boxes, failures included, so librsvg is asked at most once per id. This
// writes to the map from a const method without a lock, so calls on one picture must not overlap
// between threads.
std::optional<SvgArt::Boxes> SvgArt::measure(std::string_view id) const {
    if (auto known = m_boxes.find(id); known != m_boxes.end()) {
        return known->second;
    }
    std::optional<Boxes> boxes;
    if (has(id)) {
        RsvgRectangle ink{};
        RsvgRectangle logical{};
        GError* failure = nullptr;
        // A viewport equal to the view box keeps the scale at 1, so the boxes come out in the
        // picture's units.
        if (rsvg_handle_get_geometry_for_layer(m_parsed->handle.get(), fragment(id).c_str(), &m_parsed->viewport, &ink,
                                               &logical, &failure)) {
            // librsvg fills ink before logical, while Boxes holds logical first.
            boxes = Boxes{toRectangle(logical), toRectangle(ink)};
        } else if (failure != nullptr) {
            g_error_free(failure);
        }
    }
    return m_boxes.emplace(std::string(id), boxes).first->second;
}

std::optional<geom::Rectangle> SvgArt::bounds(std::string_view id, bool ink) const {
    const auto boxes = measure(id);
    // Also reached for a known id that librsvg could not measure.
    if (!boxes) {
        return std::nullopt;
    }
    return ink ? boxes->ink : boxes->logical;
}

bool SvgArt::draw(cairo_t* cr, std::string_view id) const {
    if (!has(id)) {
        return false;
    }
    GError* failure = nullptr;
    // The same viewport as in measure(), so the element lands in the box that bounds() reports.
    const bool drawn =
        rsvg_handle_render_layer(m_parsed->handle.get(), cr, fragment(id).c_str(), &m_parsed->viewport, &failure);
    if (failure != nullptr) {
        g_error_free(failure);
    }
    return drawn;
}

std::optional<std::string> SvgArt::attribute(std::string_view id, std::string_view name) const {
    const auto found = m_parsed->elements.find(id);
    if (found == m_parsed->elements.end()) {
        return std::nullopt;
    }
    // pugixml wants a zero-terminated name, which a string_view need not be.
    const pugi::xml_attribute value = found->second.attribute(std::string(name).c_str());
    // Only a missing attribute gives none; one that is present but empty gives an empty string.
    if (!value) {
        return std::nullopt;
    }
    return std::string(value.value());
}

} // namespace platform::display
