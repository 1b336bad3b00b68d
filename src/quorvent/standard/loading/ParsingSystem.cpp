/*
 * Shares a time allowance among parsers in list order, measuring each parse call with the platform
 * clock. A parser that reports its end is closed through parsingFinished; the others stay in the
 * list and go on at the next update. The list is held only between addToEngine and
 * removeFromEngine, and update does nothing outside that span.
 */
#include "quorvent/standard/loading/ParsingSystem.h"

#include "platform/Clock.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

namespace quorvent::standard::loading {

using components::Parser;
using monitoring::Criticality;
using monitoring::Monitoring;
using nodes::ParsingNode;
using platform::ecma::formatText;

ParsingSystem::ParsingSystem() = default;

void ParsingSystem::addToEngine(core::Engine& engine) {
    m_parserList = &engine.getNodeList<ParsingNode>();
}

void ParsingSystem::removeFromEngine(core::Engine&) {
    m_parserList = nullptr;
}

void ParsingSystem::setAllowedParseTime(double seconds) {
    m_allowedParseTime = seconds;
}

void ParsingSystem::update(double) {
    if (m_parserList == nullptr) {
        return;
    }
    double left = m_allowedParseTime;
    int32_t last = platform::Clock::current().getTimer();
    for (ParsingNode* node = m_parserList->head(); node != nullptr; node = node->next) {
        Parser& parser = *node->parser;
        if (parser.ready && parser.parser != nullptr) {
            if (parser.parser->isFinished()) {
                parsingFinished(*node);
            } else {
                parser.parser->parse(left);
                const int32_t now = platform::Clock::current().getTimer();
                // The timer counts milliseconds and the allowance seconds. With 0.05 allowed, a
                // call of 30 ms leaves 0.02 and a following one of 25 ms leaves -0.005, which ends
                // the walk.
                left -= (now - last) / 1000.0;
                last = now;
                if (parser.parser->isFinished()) {
                    parsingFinished(*node);
                } else if (node->progress != nullptr) {
                    node->progress->set_progress(parser.parser->getProgress());
                }
            }
        } else if (parser.ready) {
            // Nothing to run: the unit is done, or the loading as a whole could never end.
            parsingFinished(*node);
        }
        // Tested after the node has had its turn, so the head of the list is served however small
        // the allowance is.
        if (left < 0) {
            break;
        }
    }
}

void ParsingSystem::parsingFinished(ParsingNode& node) {
    // The node is used up before the Parser is removed, since that removal may take it out of the
    // list.
    if (node.progress != nullptr) {
        node.progress->set_progress(1);
        node.progress->set_finished(true);
        Monitoring::log(Criticality::verbose, formatText("Parsing finished : {}", node.entity->name()), "assets");
    }
    node.entity->remove<Parser>();
}

} // namespace quorvent::standard::loading
