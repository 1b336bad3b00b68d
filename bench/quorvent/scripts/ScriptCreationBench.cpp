// Creating script objects by dotted name, as the module parser does for every object of a scenario: through
// the registry's typed maker of the family, next to the floor of constructing the class directly and to
// the erased conversion (which throws and catches) that the typed makers replace.

#include "quorvent/scripts/Component.h"
#include "quorvent/scripts/ScriptClasses.h"
#include "quorvent/scripts/functionInt/operators/IntAdd.h"
#include "quorvent/tools/factory/ClassRegistry.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using quorvent::scripts::Component;
using quorvent::scripts::functionInt::operators::IntAdd;
using quorvent::tools::factory::ClassRegistry;

constexpr const char* intAdd = "quorvent.scripts.functionInt.operators.IntAdd";

void scriptObjectDirect(benchmark::State& state) {
    for (auto _ : state) {
        std::shared_ptr<Component> object = std::make_shared<IntAdd>();
        benchmark::DoNotOptimize(object.get());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(scriptObjectDirect);

void scriptObjectByNameTyped(benchmark::State& state) {
    ClassRegistry registry;
    quorvent::scripts::ScriptClasses::registerAll(registry);
    for (auto _ : state) {
        benchmark::DoNotOptimize(registry.create<Component>(intAdd).get());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(scriptObjectByNameTyped);

void scriptObjectByNameErased(benchmark::State& state) {
    ClassRegistry registry;
    registry.add<IntAdd>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(registry.create<Component>(intAdd).get());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(scriptObjectByNameErased);

} // namespace
