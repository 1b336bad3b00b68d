/*
 * Looks up the children and attributes of one scene-file element and turns them into texts,
 * numbers and flags. Child lookups go through the one-argument text, which tells an absent child
 * from one without content; the fallback and required forms build on that difference. A failure
 * sets a broken flag and still returns a value, so a caller can read on, have the problems logged
 * in one pass, and check broken at the end.
 */
#include "quorvent/iso/scene/SceneItemFields.h"

#include "platform/ecma/FormatText.h"
#include "platform/ecma/NumberParse.h"
#include "platform/utils/SourceScope.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/tools/file/XmlContent.h"

#include <cmath>
#include <cstddef>

namespace quorvent::iso::scene {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;

SceneItemFields::SceneItemFields(const pugi::xml_node& item) : m_item(item) {}

std::optional<std::string> SceneItemFields::text(const char* name) {
    const pugi::xml_node child = m_item.child(name);
    if (!child) {
        return std::nullopt;
    }
    const pugi::xml_node content = child.first_child();
    if (!content) {
        fail(name, "has no content");
        return std::string();
    }
    return tools::file::XmlContent::text(content);
}

std::string SceneItemFields::text(const char* name, std::string_view fallback) {
    // The fallback stands in for an absent child only; a child without content gives an empty text
    // and has already broken the item.
    return text(name).value_or(std::string(fallback));
}

std::string SceneItemFields::required(const char* name) {
    std::optional<std::string> value = text(name);
    if (!value) {
        fail(name, "is missing");
        return std::string();
    }
    return *value;
}

std::optional<double> SceneItemFields::number(const char* name) {
    const std::optional<std::string> value = text(name);
    if (!value) {
        return std::nullopt;
    }
    return readNumber(*value, name, m_item.child(name));
}

double SceneItemFields::requiredNumber(const char* name) {
    const std::string value = required(name);
    // required gives an empty text for an absent child too, so the child is looked up again: an
    // absent one is already logged and gets NaN without readNumber's extra warning.
    if (!m_item.child(name)) {
        return std::nan("");
    }
    return readNumber(value, name, m_item.child(name));
}

double SceneItemFields::number(const char* name, double fallback) {
    // A child that holds no number yields NaN, not the fallback, because the optional then has a
    // value.
    return number(name).value_or(fallback);
}

double SceneItemFields::attributeNumber(const char* name, double fallback) {
    const pugi::xml_attribute attribute = m_item.attribute(name);
    if (!attribute) {
        return fallback;
    }
    return readNumber(attribute.value(), name, m_item);
}

void SceneItemFields::scales(double& scaleX, double& scaleY) {
    // An unreadable scale still counts as present: both axes become NaN, and scaleX and scaleY are
    // not looked at.
    if (const std::optional<double> both = number("scale")) {
        scaleX = *both;
        scaleY = *both;
        return;
    }
    scaleX = number("scaleX", 1);
    scaleY = number("scaleY", 1);
}

void SceneItemFields::interaction(bool& interactive, bool& clickable) {
    // Only the exact text "false" means no, so "0" or "False" counts as yes.
    clickable = text("clickable", "false") != "false";
    const std::optional<std::string> flag = text("interactive");
    interactive = flag ? *flag != "false" : clickable;
}

void SceneItemFields::breakWith(const SceneItemFields& part) {
    m_broken = m_broken || part.m_broken;
}

double SceneItemFields::readNumber(std::string_view text, std::string_view what, const pugi::xml_node& at) {
    const double value = platform::ecma::parseFloat(text);
    if (std::isnan(value)) {
        Monitoring::log(Criticality::warning,
                        formatText("Scene file: \"{}\" holds \"{}\", not a number; read as NaN{}", what, text,
                                   platform::utils::SourceScope::where(at)),
                        "scene");
    }
    return value;
}

void SceneItemFields::fail(const char* name, std::string_view problem) {
    m_broken = true;
    const pugi::xml_node child = m_item.child(name);
    const pugi::xml_attribute genre = m_item.attribute("genre");
    // The position logged is the child's when there is one, else the item's; an item without a
    // genre attribute is named by its tag.
    Monitoring::log(Criticality::error,
                    formatText("Scene file: item \"{}\" field \"{}\" {}{}", genre ? genre.value() : m_item.name(), name,
                               problem, platform::utils::SourceScope::where(child ? child : m_item)),
                    "scene");
}

} // namespace quorvent::iso::scene
