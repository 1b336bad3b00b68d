/*
 * Compares the class names listed in docs/content.md with the names the engine takes, family by
 * family and in both directions. One side is parsed from the headings of the document, the other
 * is gathered from the class registry, the module parser's trigger list and the enumeration types.
 * Both sides end up as sorted sets under the same family names, so the test only has to subtract
 * one from the other.
 */
#include "game/GameScriptClasses.h"
#include "game/tracker/TrackerEnums.h"
#include "quorvent/scripts/Component.h"
#include "quorvent/scripts/actions/Action.h"
#include "quorvent/scripts/enums/EnumTypes.h"
#include "quorvent/standard/scripts/parser/ModuleParser.h"
#include "quorvent/tools/factory/ClassRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using quorvent::scripts::Component;
using quorvent::scripts::actions::Action;
using Names = std::set<std::string>;

// The author's reference lists each class under one heading "### `dotted.Name`" in the section of its
// family; these are the sections' headings.
const std::vector<std::string> families{"Containers", "Actions", "Values", "Triggers", "Enumerations"};

// A family has a key here only once a class heading was found in its section, so look it up with
// contains() before at().
struct Reference {
    std::map<std::string, Names> byFamily;
    // Class headings found outside a family's section.
    Names astray;
};

Reference readReference() {
    std::ifstream file(QUORVENT_DOCS "/content.md");
    EXPECT_TRUE(file) << "cannot read " << QUORVENT_DOCS "/content.md";
    const std::regex section("## (.+)");
    const std::regex entry("### `([A-Za-z0-9_.]+)`");
    Reference reference;
    std::string family;
    std::string line;
    bool code = false;
    while (std::getline(file, line)) {
        // A fence line flips the state, so a line inside a code block that looks like a heading is
        // not taken for one.
        if (line.starts_with("```")) {
            code = !code;
        }
        std::smatch found;
        if (code) {
            continue;
        }
        if (std::regex_match(line, found, section)) {
            // A section that is no family clears the name, so class headings below it count as
            // astray instead of joining the family before it. A "### " line cannot match here,
            // since the pattern wants a space after the second #.
            family = std::ranges::find(families, found[1].str()) != families.end() ? found[1].str() : "";
        } else if (std::regex_match(line, found, entry)) {
            (family.empty() ? reference.astray : reference.byFamily[family]).insert(found[1].str());
        }
    }
    return reference;
}

// The package of the actions that run other actions.
constexpr std::string_view containerPackage = "quorvent.scripts.actions.container.";

// What the engine accepts, family by family.
std::map<std::string, Names> engineClasses() {
    quorvent::tools::factory::ClassRegistry registry;
    GameScriptClasses::registerAll(registry);
    std::map<std::string, Names> byFamily;
    for (const std::string& name : registry.names()) {
        // The action test comes first: a name that can be created as an Action is filed as one and
        // is never tried as a Component.
        if (registry.create<Action>(name)) {
            byFamily[name.starts_with(containerPackage) ? "Containers" : "Actions"].insert(name);
        } else if (registry.create<Component>(name)) {
            byFamily["Values"].insert(name);
        } else {
            ADD_FAILURE() << name << " is registered as neither an action nor a value";
        }
    }
    for (std::string_view trigger : quorvent::standard::scripts::parser::ModuleParser::triggers) {
        byFamily["Triggers"].emplace(trigger);
    }
    quorvent::scripts::enums::EnumTypes types;
    tracker::TrackerEnums::registerAll(types);
    for (const std::string& name : types.names()) {
        byFamily["Enumerations"].insert(name);
    }
    return byFamily;
}

std::string listOf(const Names& names) {
    std::ostringstream text;
    for (const std::string& name : names) {
        text << "\n  " << name;
    }
    return text.str();
}

// The names in the first set that the second lacks: {a, b} without {b, c} gives {a}.
// set_difference needs both ranges sorted, which std::set guarantees.
Names without(const Names& names, const Names& others) {
    Names rest;
    std::ranges::set_difference(names, others, std::inserter(rest, rest.end()));
    return rest;
}

TEST(ContentReferenceTest, ListsEveryClassTheScenarioAcceptsAndNoOther) {
    const Reference reference = readReference();
    const std::map<std::string, Names> engine = engineClasses();
    for (const std::string& family : families) {
        SCOPED_TRACE(family);
        const Names& documented = reference.byFamily.contains(family) ? reference.byFamily.at(family) : Names();
        const Names& accepted = engine.contains(family) ? engine.at(family) : Names();
        // Without this, a family empty on both sides would pass the two comparisons below.
        EXPECT_FALSE(accepted.empty());
        EXPECT_EQ(without(accepted, documented), Names())
            << "docs/content.md does not list, under \"## " << family << "\":" << listOf(without(accepted, documented));
        EXPECT_EQ(without(documented, accepted), Names())
            << "docs/content.md lists, under \"## " << family
            << "\", what the engine does not accept there:" << listOf(without(documented, accepted));
    }
    EXPECT_EQ(reference.astray, Names()) << "class headings outside a family's section:" << listOf(reference.astray);
}

} // namespace
