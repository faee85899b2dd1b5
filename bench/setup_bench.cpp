// What it costs to set up the two kinds of view, each time one is shown:
// a puzzle with a ten-letter word (construction, preinit, main with its
// letter bitmaps, and the home button's set-up) and the menu (construction
// and its set-up once added to the stage). Each iteration times one set-up
// on its own; the view is destroyed outside the timed part.
//
// "Warm" is the view made again in a program that has shown it before (the
// usual case: every puzzle and every return to the menu makes a new view);
// "first" is the first one in a fresh program, when no glyph or picture
// has been used yet.
//
// Two more figures say where the time goes, with no bar of their own: the
// ten letter faces of the word painted alone, as the puzzle's set-up
// paints them, with their share of a set-up, and the first frame of the menu painted in software at the
// stage's size, which a new program has to paint before it shows anything.

#include "MedianReporter.h"
#include "support/TestProgram.h"
#include "views/PuzzleView.h"
#include "art/PictureLibrary.h"
#include "platform/display/Bitmap.h"
#include "platform/render/SoftwareTarget.h"
#include "views/MarvoltHomeView.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace plonkaro::bench {
namespace {

using Clock = std::chrono::steady_clock;
using test_support::TestProgram;

constexpr std::string_view kWord = "fledermaus";
constexpr double kBarMs = 2;
// What is measured in a fresh program takes a fraction of the program's
// own start: a fixed number of programs, not as many as fill the time.
constexpr int kFreshPrograms = 20;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

const Category& animals() { return category(1); }

// The puzzle's set-up as the navigator runs it for a push: made,
// preinitialized, then activated once its slide has ended.
std::shared_ptr<PuzzleView> setUpPuzzle(ViewContext& context) {
    auto view = std::make_shared<PuzzleView>(context, animals());
    view->preinit();
    view->main();
    view->controllHomeButton_creationCompleteHandler();
    return view;
}

std::shared_ptr<MarvoltHomeView> setUpMenu(ViewContext& context) {
    auto view = std::make_shared<MarvoltHomeView>(context);
    view->addedToStage.emit();
    return view;
}

bool tookTheWord(const PuzzleView& puzzle) {
    const PuzzleSnapshot shot = puzzle.snapshot();
    return shot.word == kWord && shot.tiles.size() == kWord.size() && shot.frameLoop;
}

void BM_PuzzleSetUp(benchmark::State& state) {
    TestProgram bench;
    bench.leaveOnly(animals(), kWord);
    for (auto _ : state) {
        const auto start = Clock::now();
        auto puzzle = setUpPuzzle(bench.context());
        state.SetIterationTime(seconds(Clock::now() - start));
        if (!tookTheWord(*puzzle)) {
            state.SkipWithError("the puzzle did not set up the chosen word");
            break;
        }
    }
}
BENCHMARK(BM_PuzzleSetUp)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PuzzleSetUpFirst(benchmark::State& state) {
    for (auto _ : state) {
        TestProgram bench;
        bench.leaveOnly(animals(), kWord);
        const auto start = Clock::now();
        auto puzzle = setUpPuzzle(bench.context());
        state.SetIterationTime(seconds(Clock::now() - start));
        if (!tookTheWord(*puzzle)) {
            state.SkipWithError("the puzzle did not set up the chosen word");
            break;
        }
    }
}
BENCHMARK(BM_PuzzleSetUpFirst)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(kFreshPrograms);

void BM_MenuSetUp(benchmark::State& state) {
    TestProgram bench;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto menu = setUpMenu(bench.context());
        state.SetIterationTime(seconds(Clock::now() - start));
        if (!menu->scroller()) {
            state.SkipWithError("the menu was not set up");
            break;
        }
    }
}
BENCHMARK(BM_MenuSetUp)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The program shows a menu at start; this is the second one, made before
// any other view, as it is when the first puzzle is left.
void BM_MenuSetUpFirst(benchmark::State& state) {
    for (auto _ : state) {
        TestProgram bench;
        const auto start = Clock::now();
        auto menu = setUpMenu(bench.context());
        state.SetIterationTime(seconds(Clock::now() - start));
        if (!menu->scroller()) {
            state.SkipWithError("the menu was not set up");
            break;
        }
    }
}
BENCHMARK(BM_MenuSetUpFirst)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(kFreshPrograms);

// The ten faces of the word's tiles, painted as the puzzle's set-up paints
// them (one bitmap of the tile's side per letter, at the puzzle's scale),
// timed in turn with a whole set-up, so that a busy machine slows both
// alike: "faces_share" is the part of the set-up that goes to the faces.
void BM_PuzzleSetUpLetterFaces(benchmark::State& state) {
    TestProgram bench;
    bench.leaveOnly(animals(), kWord);
    const ViewContext& context = bench.context();
    const float scale =
        static_cast<float>(PlayfieldGeometry::forStage(context.stage.width(), context.stage.height()).scale);
    const int side = static_cast<int>(std::floor(100 * scale));
    std::vector<PictureRef> faces;
    for (char c : kWord)
        faces.push_back(context.pictures.get(std::string("Buchstabe") + static_cast<char>(c - 'a' + 'A')));
    double setUpSeconds = 0, faceSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const PictureRef& face : faces) {
            auto bitmap = std::make_shared<Bitmap>(side, side);
            bitmap->draw(*face, scale, true, &context.text);
            benchmark::DoNotOptimize(bitmap->pixels());
        }
        const auto painted = Clock::now();
        auto puzzle = setUpPuzzle(bench.context());
        const auto setUp = Clock::now();
        faceSeconds += seconds(painted - start);
        setUpSeconds += seconds(setUp - painted);
        state.SetIterationTime(seconds(painted - start));
    }
    if (setUpSeconds > 0) state.counters["faces_share"] = faceSeconds / setUpSeconds;
}
BENCHMARK(BM_PuzzleSetUpLetterFaces)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_MenuFirstFrameSoftware(benchmark::State& state) {
    for (auto _ : state) {
        TestProgram bench;
        SoftwareTarget target(bench.program().stage().width(), bench.program().stage().height(),
                              bench.program().text());
        const auto start = Clock::now();
        target.draw(bench.program().stage());
        state.SetIterationTime(seconds(Clock::now() - start));
        if (target.renderer().texturesCreated() == 0) {
            state.SkipWithError("the menu drew nothing");
            break;
        }
    }
}
BENCHMARK(BM_MenuFirstFrameSoftware)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kFreshPrograms);

// Back from a puzzle of a minute to the menu, drawn in software at the
// stage's size: the frames of the slide back, timed together, and the
// textures painted for them (the menu's pictures were last drawn long ago).
void BM_BackToTheMenuSoftware(benchmark::State& state) {
    for (auto _ : state) {
        TestProgram bench;
        Program& program = bench.program();
        SoftwareTarget target(program.stage().width(), program.stage().height(), program.text());
        const auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                program.scheduler().advanceFrames(1);
                target.draw(program.stage());
            }
        };
        frames(90); // the menu, past its loading second
        bench.openPuzzle(animals());
        frames(30 * 60);
        const std::uint64_t before = target.renderer().texturesCreated();
        const auto start = Clock::now();
        program.backKey();
        frames(30); // the slide, and the menu at rest
        state.SetIterationTime(seconds(Clock::now() - start));
        state.counters["textures_painted"] = static_cast<double>(target.renderer().texturesCreated() - before);
    }
}
BENCHMARK(BM_BackToTheMenuSoftware)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void reportBar(const MedianReporter& reporter, const char* bar, const char* benchmark, const char* what) {
    const auto us = reporter.microseconds(benchmark);
    if (!us) {
        printBar(bar, false, std::string(what) + ": did not run");
        return;
    }
    char figures[200];
    std::snprintf(figures, sizeof figures, "%s %.3f ms (under %.0f ms)", what, *us / 1000, kBarMs);
    printBar(bar, *us < kBarMs * 1000, figures);
}

} // namespace
} // namespace plonkaro::bench

int main(int argc, char** argv) {
    using namespace plonkaro::bench;
    MedianReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;

    reportBar(reporter, "puzzle set-up", "BM_PuzzleSetUp", "puzzle activation, 10 letters");
    reportBar(reporter, "puzzle set-up, first", "BM_PuzzleSetUpFirst", "first puzzle activation, 10 letters");
    reportBar(reporter, "menu set-up", "BM_MenuSetUp", "menu construction and set-up");
    reportBar(reporter, "menu set-up, first", "BM_MenuSetUpFirst", "second menu in a fresh program");
    const auto faces = reporter.microseconds("BM_PuzzleSetUpLetterFaces");
    const auto share = reporter.counter("BM_PuzzleSetUpLetterFaces", "faces_share");
    if (faces && share) {
        std::printf(
            "NOTE puzzle set-up: painting the ten letter faces takes %.3f ms, %.0f %% of a set-up timed in turn with "
            "it\n",
            *faces / 1000, 100 * *share);
    }
    if (const auto frame = reporter.microseconds("BM_MenuFirstFrameSoftware")) {
        std::printf("NOTE first frame of the menu, painted in software at 1280 x 720: %.1f ms\n", *frame / 1000);
    }
    const auto back = reporter.microseconds("BM_BackToTheMenuSoftware");
    const auto painted = reporter.counter("BM_BackToTheMenuSoftware", "textures_painted");
    if (back && painted) {
        std::printf(
            "NOTE back from a puzzle of a minute to the menu, in software at 1280 x 720: %.0f textures "
            "painted, %.1f ms for the 30 frames of the slide back\n",
            *painted, *back / 1000);
    }
    return 0;
}
