#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace quorvent::iso::scene {

// Reads the fields of one scene-file item. A required child that is missing, or a child that is there
// without content, makes the item broken: each is logged once as an error (tag "scene") naming the
// genre, the field and where it is, and the caller drops the item. Numbers are read leniently; a text
// without a leading number reads as NaN, with a warning.
class SceneItemFields {
public:
    explicit SceneItemFields(const pugi::xml_node& item);

    // The child element's content, unescaped (see XmlContent); none when the child is absent.
    std::optional<std::string> text(const char* name);
    std::string text(const char* name, std::string_view fallback);
    // Empty, and the item broken, when the child is absent.
    std::string required(const char* name);
    std::optional<double> number(const char* name);
    // NaN, and the item broken, when the child is absent.
    double requiredNumber(const char* name);
    double number(const char* name, double fallback);
    double attributeNumber(const char* name, double fallback);
    // `scale` sets both axes; otherwise `scaleX` and `scaleY`, 1 each when absent.
    void scales(double& scaleX, double& scaleY);
    // clickable unless `clickable` is absent or "false"; interactive follows `interactive` when present,
    // clickable otherwise.
    void interaction(bool& interactive, bool& clickable);
    bool broken() const { return m_broken; }
    // Marks the item broken by a part read with fields of its own.
    void breakWith(const SceneItemFields& part);

    // The number read from the start of text; NaN, with a warning naming what and where, when none.
    static double readNumber(std::string_view text, std::string_view what, const pugi::xml_node& at);

private:
    void fail(const char* name, std::string_view problem);

    pugi::xml_node m_item;
    bool m_broken = false;
};

} // namespace quorvent::iso::scene
