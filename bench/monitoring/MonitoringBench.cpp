#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/monitoring/impl/BaseMonitoring.h"
#include "quorvent/monitoring/process/LogTracer.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace quorvent::monitoring;

// The cost the facility adds to every entry: with a processor that does nothing, this is all of it.
void logThroughTheFacade(benchmark::State& state) {
    Monitoring::init(0, "1.11.0", "bench",
                     std::make_shared<impl::BaseMonitoring>(std::make_shared<process::LogTracer>(), "bench"));
    for (auto _ : state) {
        Monitoring::log(Criticality::info, "entity added", "engine", "entity");
    }
    Monitoring::reset();
}
BENCHMARK(logThroughTheFacade);

} // namespace
