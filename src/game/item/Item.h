#pragma once

#include <optional>
#include <string>
#include <utility>

namespace item {

// One collectable thing as the scenario declared it. Never changed once made; the texts a scenario
// leaves out are none.
struct Item {
    Item(std::string pid, std::optional<std::string> pname, std::optional<std::string> pdesc,
         std::optional<std::string> pimageUrl)
        : name(std::move(pname)), imageUrl(std::move(pimageUrl)), id(std::move(pid)), desc(std::move(pdesc)) {}

    // The title of the item's button in the inventory.
    const std::optional<std::string> name;
    // Kept for the scenario's sake; no screen shows it.
    const std::optional<std::string> imageUrl;
    const std::string id;
    const std::optional<std::string> desc;
};

} // namespace item
