#pragma once

#include "game/scenarioScript/WebPageAction.h"
#include "game/scenarioScript/poi/ListOfPOIValue.h"
#include "game/scenarioScript/poi/ListProgression.h"
#include "quorvent/scripts/actions/Action.h"
#include "quorvent/scripts/functionBool/BoolValue.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace scenarioScript::poi {

// Takes the player through a whole list of points of interest (parameter 0): its start page, every point's
// page, its end page, each shown until it reports success (with parameter 1 true, whatever it reports). A
// page closed with the success "manualclose" ends the run where it stands, after the action of parameter 2
// when given; the next run of a list of that name goes on from there, while a run that passed the end page
// starts again from the start. A page without an address counts as passed, with a warning; a page that
// cannot be shown ends the run where it stands.
class DisplayListOfPOI : public WebPageAction<ListOfPOIValue, quorvent::scripts::functionBool::BoolValue,
                                              quorvent::scripts::actions::Action> {
public:
    DisplayListOfPOI();

    // Every list name's progression, in the order the names were met. Kept for the life of the program and
    // shared by every list run.
    static const std::vector<std::shared_ptr<ListProgression>>& progressions() { return m_listProgressions; }

protected:
    void createView() override;
    void showNextListElement();
    void onEnded() override;
    void onClose(const web::SkerrowinWebView::Result& result);
    std::shared_ptr<ListProgression> getProgression();
    void advanceListProgression();

private:
    // Moves on past the page; true when that ended the run.
    bool pass();
    std::size_t pointCount() const;

    std::shared_ptr<ListProgression> m_currentListProg;

    static inline std::vector<std::shared_ptr<ListProgression>> m_listProgressions;
};

} // namespace scenarioScript::poi
