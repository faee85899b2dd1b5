#include "art/SoundLibrary.h"

#include <benchmark/benchmark.h>

namespace {

// Both sounds are made while the application starts, before the first
// frame: this is time the player waits.
void SynthesiseGameSounds(benchmark::State& state) {
    for (auto _ : state) {
        plonkaro::SoundLibrary library;
        benchmark::DoNotOptimize(library.music()->samples.data());
        benchmark::DoNotOptimize(library.jingle()->samples.data());
    }
}
BENCHMARK(SynthesiseGameSounds)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
