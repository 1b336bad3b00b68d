#pragma once

#include "quorvent/iso/factory/EntityCreator.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace util {

// The game's entity creator: every character, item and scenery entity made clickable also reports each
// of its clicks to the tracker as an interaction with a game object, "NPC/<scene>/<name>" for characters
// and "Item/<scene>/<name>" for the rest, named after the scene current at the moment of the click.
// The listeners call back into the creator, which lives for the whole run.
class SkerrowinEntityCreator : public quorvent::iso::factory::EntityCreator {
public:
    // New entities go to the engine; assets come from the global store.
    SkerrowinEntityCreator(quorvent::core::Engine* engine,
                           std::shared_ptr<quorvent::iso::model::ModelComponentFactory> modelFactory);

    EntityPtr createNpc(std::string_view name, double x, double y, double angle, double scaleX, double scaleY,
                        double depth, const std::shared_ptr<Graph>& graph, std::string_view modelName, bool interactive,
                        bool clickable) override;
    EntityPtr createItem(std::string_view name, double x, double y, double angle, double scaleX, double scaleY,
                         double depth, std::string_view modelName, bool interactive, bool clickable) override;
    EntityPtr createBg(std::string_view name, double x, double y, double scaleX, double scaleY, double depth,
                       const std::vector<PointPtr>& depthPoints, std::string_view modelName, bool interactive,
                       bool clickable) override;

    // Reports every click of the entity's interaction component; an entity without one is left alone.
    virtual void listenClickForTrack(const EntityPtr& entity, bool isNpc);
    virtual void trackNpcInteraction(const std::string& entityName);
    virtual void trackItemInteraction(const std::string& entityName);
};

} // namespace util
