#include "platform/display/SvgCostStroke.h"

#include "platform/display/SvgCostCss.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <optional>
#include <string>

namespace platform::display {

namespace {

constexpr double endless = std::numeric_limits<double>::infinity();

// The properties librsvg also takes from CSS for a rectangle, a circle or an ellipse.
constexpr std::array<std::string_view, 5> sizeProperties{"width", "height", "r", "rx", "ry"};
enum Size : std::size_t { width, height, radius, radiusX, radiusY };

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t digitsFrom(std::string_view text, std::size_t at) {
    while (at < text.size() && isDigit(text[at])) {
        ++at;
    }
    return at;
}

// The number written at `at` as SVG and CSS write it (a sign, digits with a fraction, an exponent), `at` then
// past it; none, `at` unchanged, when no number starts there. Too large a number is infinite.
std::optional<double> numberAt(std::string_view text, std::size_t& at) {
    std::size_t end = at < text.size() && (text[at] == '+' || text[at] == '-') ? at + 1 : at;
    const auto integer = end;
    end = digitsFrom(text, end);
    bool digits = end > integer;
    if (end < text.size() && text[end] == '.' && end + 1 < text.size() && isDigit(text[end + 1])) {
        end = digitsFrom(text, end + 1);
        digits = true;
    }
    if (!digits) {
        return std::nullopt;
    }
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        const auto sign = end + 1 < text.size() && (text[end + 1] == '+' || text[end + 1] == '-') ? end + 2 : end + 1;
        if (sign < text.size() && isDigit(text[sign])) {
            end = digitsFrom(text, sign);
        }
    }
    const double value = std::strtod(std::string(text.substr(at, end - at)).c_str(), nullptr);
    at = end;
    return value;
}

// Pixels a unit stands for at the 90 dots per inch librsvg reads SvgArt's pictures with; none for a unit relative
// to the view or a font, or an unknown one.
std::optional<double> unitSize(std::string_view unit) {
    constexpr double inch = 90;
    static constexpr std::array<std::pair<std::string_view, double>, 7> units{{{"", 1},
                                                                               {"px", 1},
                                                                               {"in", inch},
                                                                               {"cm", inch / 2.54},
                                                                               {"mm", inch / 25.4},
                                                                               {"pt", inch / 72},
                                                                               {"pc", inch / 6}}};
    const auto* found = std::ranges::find(units, unit, &std::pair<std::string_view, double>::first);
    return found == units.end() ? std::nullopt : std::optional<double>(found->second);
}

// A length with its unit at `at` (lowered text), in pixels; none when it is not one in pixels or a fixed unit.
std::optional<double> lengthAt(std::string_view text, std::size_t& at) {
    const auto number = numberAt(text, at);
    if (!number) {
        return std::nullopt;
    }
    const auto unitEnd = std::min(text.find_first_not_of("abcdefghijklmnopqrstuvwxyz%", at), text.size());
    const auto unit = unitSize(text.substr(at, unitEnd - at));
    at = unitEnd;
    return unit ? std::optional<double>(*number * *unit) : std::nullopt;
}

// A declared value (lowered) without its blanks and priority.
std::string_view valueOf(std::string_view value) {
    value = SvgCostCss::trimmed(value);
    if (value.ends_with("!important")) {
        value = SvgCostCss::trimmed(value.substr(0, value.size() - std::string_view("!important").size()));
    }
    return value;
}

// The dashes per unit of a stroke-dasharray value (lowered): none for "none", a keyword or an all-zero pattern,
// which librsvg draws undashed, and for a negative length, which it ignores (what is inherited is weighed apart).
double densityOf(std::string_view text) {
    const auto value = valueOf(text);
    static constexpr std::array<std::string_view, 5> undashed{"", "none", "inherit", "initial", "unset"};
    if (std::ranges::find(undashed, value) != undashed.end()) {
        return 0;
    }
    double sum = 0;
    double count = 0;
    std::size_t at = 0;
    while (at < value.size()) {
        const auto length = lengthAt(value, at);
        if (!length) {
            return endless;
        }
        if (*length < 0) {
            return 0;
        }
        sum += *length;
        ++count;
        at = std::min(value.find_first_not_of(" \t\r\n", at), value.size());
        if (at < value.size() && value[at] == ',') {
            at = std::min(value.find_first_not_of(" \t\r\n", at + 1), value.size());
        }
    }
    return sum > 0 ? count / (2 * sum) : 0;
}

// The size a geometry value (lowered) may give, in pixels: none for "auto", endless for what is unread.
double sizeOf(std::string_view text) {
    const auto value = valueOf(text);
    if (value.empty() || value == "auto") {
        return 0;
    }
    std::size_t at = 0;
    const auto length = lengthAt(value, at);
    return length && at == value.size() ? std::abs(*length) : endless;
}

// What the points of a polyline or polygon may span: a segment is no longer than the sizes of its ends' numbers,
// so all of them, closing one included, no longer than three times the sum. Any text that is no number is
// skipped, which only reads more.
double pointsLength(std::string_view points) {
    double sum = 0;
    for (std::size_t at = 0; at < points.size();) {
        if (const auto number = numberAt(points, at)) {
            sum += std::abs(*number);
        } else {
            ++at;
        }
    }
    return 3 * sum;
}

struct Point {
    double x = 0;
    double y = 0;
};

double distance(Point from, Point to) {
    return std::hypot(to.x - from.x, to.y - from.y);
}

// The numbers of one path command, read as librsvg reads them: an arc's flags as single digits. Separators are
// skipped as they come, which only reads further where librsvg would stop.
bool readArguments(std::string_view d, std::size_t& at, char command, std::array<double, 7>& arguments,
                   std::size_t count) {
    for (std::size_t index = 0; index < count; ++index) {
        at = std::min(d.find_first_not_of(" \t\r\n\f,", at), d.size());
        const bool flag = (command == 'a' || command == 'A') && (index == 3 || index == 4);
        if (flag && at < d.size() && (d[at] == '0' || d[at] == '1')) {
            arguments[index] = d[at++] - '0';
            continue;
        }
        const auto number = flag ? std::nullopt : numberAt(d, at);
        if (!number) {
            return false;
        }
        arguments[index] = *number;
    }
    return true;
}

std::size_t argumentCount(char command) {
    static constexpr std::string_view commands = "mlhvcsqtaz";
    static constexpr std::array<std::size_t, 10> counts{2, 2, 1, 1, 6, 4, 4, 2, 7, 0};
    const auto found = commands.find(static_cast<char>(command | 0x20));
    return found == std::string_view::npos ? std::string_view::npos : counts[found];
}

// The longest an elliptical arc may be: its ellipse's bounding circle, the radii grown as librsvg grows them
// until the ends fit (by at most half the chord over the smaller radius).
double arcLength(Point from, Point to, double rx, double ry) {
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (rx == 0 || ry == 0) {
        return distance(from, to);
    }
    const double larger = std::max(rx, ry);
    return 2 * std::numbers::pi * larger * std::max(1.0, distance(from, to) / 2 / std::min(rx, ry));
}

// The longest a path's outline may be: each segment through its control points, which a curve never outruns;
// a smooth curve's reflected control point kept as librsvg keeps it.
double pathLength(std::string_view d) {
    Point current;
    Point start;
    Point control;
    char previous = 0;
    char command = 0;
    double length = 0;
    std::array<double, 7> a{};
    std::size_t at = 0;
    while ((at = d.find_first_not_of(" \t\r\n\f,", at)) != std::string_view::npos) {
        if (argumentCount(d[at]) != std::string_view::npos) {
            command = d[at++];
        } else if (command == 0 || argumentCount(command) == 0) {
            break;
        }
        const char lower = static_cast<char>(command | 0x20);
        if (!readArguments(d, at, command, a, argumentCount(command))) {
            break;
        }
        const Point origin = command == lower ? current : Point{};
        const auto point = [&origin](double x, double y) { return Point{origin.x + x, origin.y + y}; };
        const auto reflected = [&current, &control](bool smooth) {
            return smooth ? Point{2 * current.x - control.x, 2 * current.y - control.y} : current;
        };
        Point end = current;
        switch (lower) {
            case 'm':
                end = start = point(a[0], a[1]);
                command = command == 'm' ? 'l' : 'L';
                break;
            case 'z':
                end = start;
                length += distance(current, end);
                break;
            case 'l':
            case 't':
                end = point(a[0], a[1]);
                if (lower == 't') {
                    control = reflected(previous == 'q');
                    length += distance(current, control) + distance(control, end);
                } else {
                    length += distance(current, end);
                }
                break;
            case 'h':
            case 'v':
                end = lower == 'h' ? Point{origin.x + a[0], current.y} : Point{current.x, origin.y + a[0]};
                length += distance(current, end);
                break;
            case 'c':
            case 's': {
                const Point first = lower == 'c' ? point(a[0], a[1]) : reflected(previous == 'c');
                const std::size_t rest = lower == 'c' ? 2 : 0;
                control = point(a[rest], a[rest + 1]);
                end = point(a[rest + 2], a[rest + 3]);
                length += distance(current, first) + distance(first, control) + distance(control, end);
                break;
            }
            case 'q':
                control = point(a[0], a[1]);
                end = point(a[2], a[3]);
                length += distance(current, control) + distance(control, end);
                break;
            default:
                end = point(a[5], a[6]);
                length += arcLength(current, end, a[0], a[1]);
                break;
        }
        previous = lower == 's' ? 'c' : lower == 't' ? 'q' : lower;
        current = end;
    }
    return length;
}

bool isText(std::string_view name) {
    return name == "text" || name == "tspan" || name == "textPath" || name == "tref";
}

} // namespace

void SvgCostStroke::readSheet(std::string_view css) {
    SvgCostCss::declarations(css, "stroke-dasharray", [this](std::string_view value) {
        m_sheetDensity = std::max(m_sheetDensity, densityOf(value));
    });
    for (std::size_t size = 0; size < sizeProperties.size(); ++size) {
        SvgCostCss::declarations(css, sizeProperties[size], [this, size](std::string_view value) {
            m_sheetSizes[size] = std::max(m_sheetSizes[size], sizeOf(value));
        });
    }
}

double SvgCostStroke::ownDensity(pugi::xml_node node) {
    double density = 0;
    for (const pugi::xml_attribute attribute : node.attributes()) {
        const std::string name = SvgCostCss::lowered(SvgCostCss::localName(attribute.name()));
        if (name == "stroke-dasharray") {
            density = std::max(density, densityOf(SvgCostCss::lowered(attribute.value())));
        } else if (name == "style") {
            SvgCostCss::declarations(
                SvgCostCss::readable(attribute.value()), "stroke-dasharray",
                [&density](std::string_view value) { density = std::max(density, densityOf(value)); });
        }
    }
    return density;
}

std::array<double, 5> SvgCostStroke::sizes(pugi::xml_node node) const {
    auto sizes = m_sheetSizes;
    for (const pugi::xml_attribute attribute : node.attributes()) {
        const std::string name = SvgCostCss::lowered(SvgCostCss::localName(attribute.name()));
        if (const auto* found = std::ranges::find(sizeProperties, name); found != sizeProperties.end()) {
            auto& size = sizes[static_cast<std::size_t>(found - sizeProperties.begin())];
            size = std::max(size, sizeOf(SvgCostCss::lowered(attribute.value())));
        } else if (name == "style") {
            const std::string css = SvgCostCss::readable(attribute.value());
            for (std::size_t size = 0; size < sizeProperties.size(); ++size) {
                SvgCostCss::declarations(css, sizeProperties[size], [&sizes, size](std::string_view value) {
                    sizes[size] = std::max(sizes[size], sizeOf(value));
                });
            }
        }
    }
    return sizes;
}

double SvgCostStroke::length(pugi::xml_node node) const {
    const auto name = SvgCostCss::localName(node.name());
    const auto coordinate = [&node](const char* attribute) {
        return sizeOf(SvgCostCss::lowered(node.attribute(attribute).value()));
    };
    double length = 0;
    if (isText(name)) {
        length = endless;
    } else if (name == "rect") {
        const auto size = sizes(node);
        length = 2 * (size[width] + size[height]);
    } else if (name == "circle" || name == "ellipse") {
        const auto size = sizes(node);
        length = 2 * std::numbers::pi * std::max({size[radius], size[radiusX], size[radiusY]});
    } else if (name == "line") {
        length = coordinate("x1") + coordinate("x2") + coordinate("y1") + coordinate("y2");
    } else if (name == "polyline" || name == "polygon") {
        length = pointsLength(node.attribute("points").value());
    } else if (name == "path") {
        length = pathLength(node.attribute("d").value());
    }
    return std::isnan(length) ? endless : length;
}

double SvgCostStroke::dashes(double length, double density) {
    return density > 0 && length > 0 ? length * density : 0;
}

} // namespace platform::display
