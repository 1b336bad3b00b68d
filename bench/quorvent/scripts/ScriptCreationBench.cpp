// Creating script objects by dotted name, as the module parser does for every object of a scenario, through
// the registry's typed maker of the family. x_floor: its time over constructing the class directly;
// x_erased: the erased conversion's time (it throws and catches, and the typed makers replace it) over it.
// The three take turns in every iteration, so that all meet the same machine load.

#include "quorvent/scripts/Component.h"
#include "quorvent/scripts/ScriptClasses.h"
#include "quorvent/scripts/functionInt/operators/IntAdd.h"
#include "quorvent/tools/factory/ClassRegistry.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using quorvent::scripts::Component;
using quorvent::scripts::functionInt::operators::IntAdd;
using quorvent::tools::factory::ClassRegistry;
using Clock = std::chrono::steady_clock;

constexpr const char* intAdd = "quorvent.scripts.functionInt.operators.IntAdd";
constexpr int batch = 256;

// The seconds that `batch` creations by `make` take.
template <class Make>
double timeBatch(Make make) {
    const auto start = Clock::now();
    for (int i = 0; i < batch; ++i) {
        std::shared_ptr<Component> object = make();
        benchmark::DoNotOptimize(object.get());
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void scriptObjectByName(benchmark::State& state) {
    ClassRegistry typed;
    quorvent::scripts::ScriptClasses::registerAll(typed);
    ClassRegistry erased;
    erased.add<IntAdd>();
    double typedSeconds = 0;
    double directSeconds = 0;
    double erasedSeconds = 0;
    for (auto _ : state) {
        const double seconds = timeBatch([&typed] { return typed.create<Component>(intAdd); });
        state.SetIterationTime(seconds);
        typedSeconds += seconds;
        directSeconds += timeBatch([] { return std::make_shared<IntAdd>(); });
        erasedSeconds += timeBatch([&erased] { return erased.create<Component>(intAdd); });
    }
    state.SetItemsProcessed(state.iterations() * batch);
    state.counters["x_floor"] = typedSeconds / directSeconds;
    state.counters["x_erased"] = erasedSeconds / typedSeconds;
}
BENCHMARK(scriptObjectByName)->UseManualTime();

} // namespace
