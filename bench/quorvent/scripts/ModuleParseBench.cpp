// moduleParse: a module of N objects (half text values, half traces of one of them) and N/2 "Click" triggers;
// moduleParseWide: N objects all reached by one "Start" trigger. Each is parsed by the module parser through the
// parsing and progress systems, frame by frame, until the module is ready. Reported: frames_to_ready, longest_step_ms
// (the longest engine frame, against the parsing system's 0.05 s allowance) and x_pugixml, the whole parse's time
// (reading the XML included) over a plain pugixml parse of the same text plus the creation of its objects by name. The
// two take turns in every iteration.

#include "platform/MainLoop.h"
#include "quorvent/core/Engine.h"
#include "quorvent/scripts/Component.h"
#include "quorvent/scripts/ScriptClasses.h"
#include "quorvent/scripts/ScriptValue.h"
#include "quorvent/scripts/actions/Action.h"
#include "quorvent/standard/file/text/TextLibrary.h"
#include "quorvent/standard/loading/ParsingSystem.h"
#include "quorvent/standard/loading/ProgressSystem.h"
#include "quorvent/standard/scripts/components/ModuleScript.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"
#include "quorvent/standard/scripts/parser/ScenarioReader.h"
#include "quorvent/tools/factory/ClassRegistry.h"
#include "support/Turns.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using quorvent::standard::scripts::components::ProjectScript;

std::string moduleText(int objects) {
    std::string values = "<Values>";
    std::string actions = "<Actions><Object descriptor=\"quorvent.scripts.actions.standard.Trace\">";
    std::string triggers = "<Triggers><Object descriptor=\"Click\">";
    for (int i = 0; i < objects / 2; ++i) {
        const std::string n = std::to_string(i);
        values += "<Object descriptor=\"quorvent.scripts.functionString.StringValue\" id=\"v" + n +
                  "\" scope=\"TEMP\" value=\"entity" + n + "\"/>";
        actions += "<GraphicNode id=\"a" + n + "\"><Parameters><Parameter index=\"0\" isArray=\"true\">" +
                   "<ArrayParameter index=\"0\" id=\"v" + n + "\"/></Parameter></Parameters></GraphicNode>";
        triggers += "<GraphicNode id=\"t" + n + "\"><Parameters><Parameter index=\"0\" id=\"v" + n +
                    "\"/><Parameter index=\"1\" id=\"a" + n + "\"/></Parameters></GraphicNode>";
    }
    return "<Scenario><Project name=\"Bench\" externalResources=\"\"><Module name=\"M\">" + actions +
           "</Object></Actions>" + values + "</Values>" + triggers +
           "</Object></Triggers></Module></Project></Scenario>";
}

// A module whose one "Start" trigger runs every trace at once: a single wiring reaches all the objects.
std::string wideModuleText(int objects) {
    std::string values = "<Values>";
    std::string traces = "<Object descriptor=\"quorvent.scripts.actions.standard.Trace\">";
    std::string all =
        "<Object descriptor=\"quorvent.scripts.actions.container.DoAllNow\"><GraphicNode id=\"all\">"
        "<Parameters><Parameter index=\"0\" isArray=\"true\">";
    for (int i = 0; i < objects / 2; ++i) {
        const std::string n = std::to_string(i);
        values += "<Object descriptor=\"quorvent.scripts.functionString.StringValue\" id=\"v" + n +
                  "\" scope=\"TEMP\" value=\"entity" + n + "\"/>";
        traces += "<GraphicNode id=\"a" + n + "\"><Parameters><Parameter index=\"0\" isArray=\"true\">" +
                  "<ArrayParameter index=\"0\" id=\"v" + n + "\"/></Parameter></Parameters></GraphicNode>";
        all += "<ArrayParameter index=\"" + n + "\" id=\"a" + n + "\"/>";
    }
    return "<Scenario><Project name=\"Bench\" externalResources=\"\"><Module name=\"M\"><Actions>" + all +
           "</Parameter></Parameters></GraphicNode></Object>" + traces + "</Object></Actions>" + values +
           "</Values><Triggers><Object descriptor=\"Start\"><GraphicNode id=\"t\"><Parameters>"
           "<Parameter index=\"0\" id=\"all\"/></Parameters></GraphicNode></Object></Triggers></Module></Project>"
           "</Scenario>";
}

// The plain parse: the XML read, then every object created by its class name and values given their text. The
// objects live together until the end, as a module's do.
void plainParse(const std::string& text) {
    pugi::xml_document document;
    document.load_buffer(text.data(), text.size());
    const auto& registry = quorvent::tools::factory::ClassRegistry::global();
    const pugi::xml_node module = document.document_element().child("Project").child("Module");
    std::vector<quorvent::scripts::ScriptValue> objects;
    for (const pugi::xml_node& object : module.child("Actions").children("Object")) {
        for (const pugi::xml_node& node : object.children("GraphicNode")) {
            objects.emplace_back(
                registry.create<quorvent::scripts::actions::Action>(object.attribute("descriptor").value()));
            benchmark::DoNotOptimize(node);
        }
    }
    for (const pugi::xml_node& value : module.child("Values").children("Object")) {
        auto object = registry.create<quorvent::scripts::Component>(value.attribute("descriptor").value());
        object->setParameter(0, std::string(value.attribute("value").value()));
        objects.emplace_back(std::move(object));
    }
    benchmark::DoNotOptimize(objects.data());
}

void parseFrameByFrame(benchmark::State& state, const std::string& text) {
    quorvent::scripts::ScriptClasses::registerAll(quorvent::tools::factory::ClassRegistry::global());
    quorvent::core::Engine engine;
    quorvent::standard::loading::ParsingSystem parsing;
    quorvent::standard::loading::ProgressSystem progress;
    engine.addSystem(parsing, 11);
    engine.addSystem(progress, 12);
    quorvent::standard::file::text::TextLibrary library;
    benchsupport::Turns turns;
    int frames = 0;
    double longest = 0;
    for (auto _ : state) {
        frames = 0;
        const double spent = turns.run(
            [&] {
                auto projects = quorvent::standard::scripts::parser::ScenarioReader::read(text, "bench.xml");
                ProjectScript& project = *projects.front();
                project.prepare();
                bool ready = false;
                project.changeModule(
                    engine, &library, "M", [&ready] { ready = true; }, nullptr);
                while (!ready) {
                    longest = std::max(longest, benchsupport::Turns::time([&] { engine.update(1.0 / 60); }));
                    ++frames;
                }
                project.dispose();
                // The disposed modules go in the next gap.
                platform::MainLoop::instance().runFrame();
            },
            [&] { plainParse(text); });
        state.SetIterationTime(spent);
    }
    engine.removeAllEntities();
    engine.removeSystem(progress);
    engine.removeSystem(parsing);
    state.counters["frames_to_ready"] = frames;
    state.counters["longest_step_ms"] = longest * 1000;
    state.counters["x_pugixml"] = turns.ratio();
}
void moduleParse(benchmark::State& state) {
    parseFrameByFrame(state, moduleText(static_cast<int>(state.range(0))));
}
BENCHMARK(moduleParse)->Arg(50)->Arg(200)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

// One trigger wiring every object: x_pugixml stays level as N grows when the wiring is linear.
void moduleParseWide(benchmark::State& state) {
    parseFrameByFrame(state, wideModuleText(static_cast<int>(state.range(0))));
}
BENCHMARK(moduleParseWide)->Arg(1000)->Arg(8000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
