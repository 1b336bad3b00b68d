#pragma once

#include <pugixml.hpp>

#include <string_view>

namespace quorvent::iso::scene {

// The writing side of scene-file items: children holding a number or a text.
class SceneXmlWriting {
public:
    SceneXmlWriting() = delete;

    // Appends an item of that genre to parent.
    static pugi::xml_node item(pugi::xml_node parent, const char* genre);
    // A child holding the number in the runtime's text form.
    static void number(pugi::xml_node parent, const char* name, double value);
    // Nothing for an empty text: a child without content would make the item unreadable.
    static void text(pugi::xml_node parent, const char* name, std::string_view value);
    static void flag(pugi::xml_node parent, const char* name, bool value);
    // One `scale` when both axes agree, else `scaleX` and `scaleY`, as the readers take them.
    static void scales(pugi::xml_node parent, double scaleX, double scaleY);
};

} // namespace quorvent::iso::scene
