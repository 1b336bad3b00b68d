#pragma once

#include "platform/MainLoop.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/scripts/ScriptClasses.h"
#include "quorvent/scripts/enums/EnumTypes.h"
#include "quorvent/standard/file/text/TextLibrary.h"
#include "quorvent/standard/file/text/TextLoaderFactory.h"
#include "quorvent/standard/interaction/components/Interactive.h"
#include "quorvent/standard/loading/ParsingSystem.h"
#include "quorvent/standard/loading/ProgressSystem.h"
#include "quorvent/standard/scripts/ScriptSystem.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"
#include "quorvent/standard/scripts/parser/ScenarioReader.h"
#include "quorvent/tools/factory/ClassRegistry.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// An engine with the parsing (11), progress (12) and script (20) systems, the script classes registered
// and the enumeration "test.Mood" (calm, angry), for tests of scenario projects.
namespace testsupport::scripts {

class ScriptEngine {
public:
    ScriptEngine() {
        quorvent::scripts::ScriptClasses::registerAll(quorvent::tools::factory::ClassRegistry::global());
        quorvent::scripts::enums::EnumTypes::global().add("test.Mood", {"calm", "angry"});
        engine.addSystem(parsing, 11);
        engine.addSystem(progress, 12);
        engine.addSystem(scripts, 20);
    }
    ~ScriptEngine() {
        engine.removeSystem(scripts);
        engine.removeAllEntities();
        engine.removeSystem(progress);
        engine.removeSystem(parsing);
        // Modules of disposed projects go in the next gap.
        platform::MainLoop::instance().runFrame();
    }

    // One frame: the platform's gap (timers due), then the engine.
    void frame(double seconds = 1.0 / 60) {
        platform::MainLoop::instance().runFrame();
        engine.update(seconds);
    }
    // Frames until the condition holds (at most `limit`); gives the number run.
    int framesUntil(const std::function<bool()>& done, int limit = 1000) {
        int count = 0;
        while (!done() && count < limit) {
            frame();
            ++count;
        }
        return count;
    }

    // The projects of a scenario text, each added to the engine on an entity of its own.
    std::vector<std::shared_ptr<quorvent::standard::scripts::components::ProjectScript>> addScenario(
        const std::string& text, const std::string& fileName = "scenario.xml") {
        auto projects = quorvent::standard::scripts::parser::ScenarioReader::read(text, fileName);
        for (const auto& project : projects) {
            auto entity = std::make_shared<quorvent::core::entity::Entity>("project-" + project->name);
            entity->add(project);
            engine.addEntity(entity);
        }
        return projects;
    }

    // A clickable entity of that name.
    std::shared_ptr<quorvent::standard::interaction::components::Interactive> addClickable(const std::string& name) {
        auto entity = std::make_shared<quorvent::core::entity::Entity>(name);
        auto interactive = std::make_shared<quorvent::standard::interaction::components::Interactive>();
        entity->add(interactive);
        engine.addEntity(entity);
        return interactive;
    }

    static void click(quorvent::standard::interaction::components::Interactive& interactive, const std::string& name) {
        interactive.setPress(name);
        interactive.setRelease(name);
    }

    quorvent::core::Engine engine;
    quorvent::standard::loading::ParsingSystem parsing;
    quorvent::standard::loading::ProgressSystem progress;
    quorvent::standard::file::text::TextLibrary library;
    quorvent::standard::file::text::TextLoaderFactory loaders{nullptr, &library};
    quorvent::standard::scripts::ScriptSystem scripts{&library, &loaders};
};

// The text of a file of the test data.
inline std::string testData(const std::string& path) {
    std::ifstream file(QUORVENT_TEST_DATA "/" + path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace testsupport::scripts
