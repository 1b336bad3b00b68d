/*
 * Checks the word and the XML element that each kind of event trigger gives, using one table of
 * cases for the base event and its two specific kinds.
 */
#include "quorvent/scripts/events/Click.h"
#include "quorvent/scripts/events/Event.h"
#include "quorvent/scripts/events/Standard.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quorvent::scripts::events {
namespace {

TEST(EventTest, EachTriggerKindGivesItsWordAndElement) {
    struct Case {
        std::shared_ptr<Event> event;
        std::string word;
        std::string element;
    };
    // The base event has an empty word, yet its element carries a placeholder name and the scope
    // Event.
    const Case cases[] = {
        {std::make_shared<Event>(), "", R"(<Event Name="_nom_de_l'interaction_" Scope="Event"/>)"},
        {std::make_shared<Click>(), "Click", R"(<Event Name="Click" Scope="Click"/>)"},
        {std::make_shared<Standard>(), "Standard", R"(<Event Name="Standard" Scope="Standard"/>)"},
    };
    for (const Case& c : cases) {
        // A fresh document per case keeps the published elements apart.
        pugi::xml_document document;
        EXPECT_EQ(c.event->toString(), c.word);
        EXPECT_EQ(testsupport::xmlText(c.event->publish(document)), c.element);
    }
}

} // namespace
} // namespace quorvent::scripts::events
