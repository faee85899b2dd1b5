// What one frame of a puzzle costs on the software target at 1920 x 1080
// once every texture is painted: the price of a screenshot, and an upper
// bound for a window, where a GPU does the copying. And the desktop's
// 1280 x 720 stage, menu and puzzle, scaled up to a 3840 x 2160 output on
// the software renderer: a frame there must fit in 16 ms.
#include "support/TestProgram.h"
#include "MedianReporter.h"
#include "platform/display/Image.h"
#include "platform/display/Label.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/raster/Text.h"
#include "platform/render/SoftwareTarget.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

namespace plonkaro {
namespace {

constexpr int kOutputWidth = 1920;
constexpr int kOutputHeight = 1080;
constexpr float kTile = 123;

PictureRef picture(float w, float h, float originX, float originY, std::function<void(Canvas&, int)> paint) {
    auto p = std::make_shared<Picture>();
    p->width = w;
    p->height = h;
    p->originX = originX;
    p->originY = originY;
    p->paint = std::move(paint);
    return p;
}

// The playfield as a puzzle shows it: a dark background, the floor, ten
// turned letter tiles with a bitmap face and a black outline, two buttons
// and the clock.
struct PuzzleFrame {
    PuzzleFrame(const TextEngine& text, int width, int height) : stage(width, height) {
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        auto background = make<Sprite>();
        background->graphics().fillRect({0, 0, w, h}, {0x1A1A1A, 1});
        stage.root().addChild(background);

        const PictureRef floor = picture(640, 200, 0, 200, [](Canvas& c, int) {
            c.fillRect({0, 0, 640, 200}, Paint::linear({0, 0}, {0, 200}, {0xB07A45, 1}, {0x6B4423, 1}));
            for (int i = 0; i < 8; ++i) c.fillRect({i * 80.0f, 0, 4, 200}, Paint::solid(0x5A3A1A));
        });
        for (int k = 0; k < 3; ++k) {
            auto strip = make<Image>(floor);
            strip->setPosition(k * 639.0f, h);
            stage.root().addChild(strip);
        }

        const PictureRef face = picture(kTile, kTile, 0, 0, [](Canvas& c, int) {
            c.fill(Path::roundedRect({2, 2, kTile - 4, kTile - 4}, 12),
                   Paint::linear({0, 0}, {0, kTile}, {0xF2D7A8, 1}, {0xC9A06A, 1}));
            c.fillRect({50, 25, 22, 73}, Paint::solid(0x3A2A1A));
        });
        for (int i = 0; i < 10; ++i) {
            auto bitmap = std::make_shared<Bitmap>(static_cast<int>(kTile), static_cast<int>(kTile));
            bitmap->draw(*face, 1);
            Graphics::Polygon square;
            const float half = kTile / 2;
            square.points = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
            square.fillBitmap = bitmap;
            square.fillTransform.tx = -half;
            square.fillTransform.ty = -half;
            square.line = {1, {0x000000, 1}};
            auto tile = make<Sprite>();
            tile->graphics().polygon(std::move(square));
            tile->setPosition(w * (i + 0.5f) / 10, h - 380 + (i % 3) * 60.0f);
            stage.root().addChild(tile);
            tiles.push_back(tile);
        }

        const PictureRef button = picture(80, 80, 0, 0, [](Canvas& c, int) {
            c.fillCircle({40, 40}, 38, Paint::solid(0xCC9900));
            c.fillCircle({40, 40}, 20, Paint::solid(0xFFFFFF));
        });
        for (float x : {20.0f, w - 100}) {
            auto b = make<Image>(button);
            b->setPosition(x, 20);
            stage.root().addChild(b);
        }

        auto clock = make<Label>(text);
        clock->setText("Zeit: 42");
        clock->setFontSize(40);
        clock->setBold(true);
        clock->setColor({0xFFFFFF, 1});
        clock->setTextWidth(400);
        clock->setAlign(TextAlign::Center);
        clock->setPosition(w / 2 - 200, 30);
        stage.root().addChild(clock);
    }

    // Tiles turn and drift a little every frame, as the physics moves them.
    void step(int frame) {
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            tiles[i]->rotation = static_cast<float>((frame * 3 + static_cast<int>(i) * 37) % 360);
            tiles[i]->y = tileTop + static_cast<float>(i % 3) * 60.0f + static_cast<float>(frame % 7);
        }
    }

    Stage stage;
    float tileTop = static_cast<float>(stage.height()) - 380;
    std::vector<std::shared_ptr<Sprite>> tiles;
};

// Warm puzzle frames of a stage drawn into an output of the given size;
// with `samePictures`, a frame that paints any texture again is an error.
void puzzleFrames(benchmark::State& state, int stageWidth, int stageHeight, int outputWidth, int outputHeight,
                  bool samePictures) {
    TextEngine text;
    PuzzleFrame scene(text, stageWidth, stageHeight);
    SoftwareTarget target(outputWidth, outputHeight, text);
    target.draw(scene.stage); // paints every texture once
    const std::uint64_t painted = target.renderer().texturesCreated();
    int frame = 0;
    for (auto _ : state) {
        scene.step(++frame);
        target.draw(scene.stage);
    }
    if (samePictures && target.renderer().texturesCreated() != painted) {
        state.SkipWithError("textures were painted again");
    }
}

void BM_PuzzleFrameSoftware1080p(benchmark::State& state) {
    puzzleFrames(state, kOutputWidth, kOutputHeight, kOutputWidth, kOutputHeight, true);
}
BENCHMARK(BM_PuzzleFrameSoftware1080p)->Unit(benchmark::kMillisecond);

// The desktop's 1280 x 720 stage letterboxed into a 1920 x 1080 output:
// every texture is painted at 1.5 times its size on the stage.
void BM_PuzzleFrameSoftwareScaled(benchmark::State& state) {
    puzzleFrames(state, 1280, 720, kOutputWidth, kOutputHeight, false);
}
BENCHMARK(BM_PuzzleFrameSoftwareScaled)->Unit(benchmark::kMillisecond);

// A cold frame: every texture painted afresh.
void BM_PuzzleFrameFirstDraw(benchmark::State& state) {
    TextEngine text;
    PuzzleFrame scene(text, kOutputWidth, kOutputHeight);
    for (auto _ : state) {
        SoftwareTarget target(kOutputWidth, kOutputHeight, text);
        target.draw(scene.stage);
    }
}
BENCHMARK(BM_PuzzleFrameFirstDraw)->Unit(benchmark::kMillisecond);

constexpr int kLargeWidth = 3840;
constexpr int kLargeHeight = 2160;
constexpr double kLargeFrameBarMs = 16;

void BM_MenuFrameSoftware2160p(benchmark::State& state) {
    test_support::TestProgram bench;
    Program& program = bench.program();
    SoftwareTarget target(kLargeWidth, kLargeHeight, program.text());
    program.scheduler().advance(1500); // past the menu's loading second
    target.draw(program.stage());
    const std::uint64_t painted = target.renderer().texturesCreated();
    for (auto _ : state) target.draw(program.stage());
    if (target.renderer().texturesCreated() != painted) state.SkipWithError("textures were painted again");
}
BENCHMARK(BM_MenuFrameSoftware2160p)->Unit(benchmark::kMillisecond);

void BM_PuzzleFrameSoftware2160p(benchmark::State& state) {
    puzzleFrames(state, 1280, 720, kLargeWidth, kLargeHeight, false);
}
BENCHMARK(BM_PuzzleFrameSoftware2160p)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace plonkaro

int main(int argc, char** argv) {
    using namespace plonkaro::bench;
    MedianReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    const std::pair<const char*, const char*> frames[] = {
        {"menu frame at 3840 x 2160", "BM_MenuFrameSoftware2160p"},
        {"puzzle frame at 3840 x 2160", "BM_PuzzleFrameSoftware2160p"}};
    for (const auto& [bar, name] : frames) {
        const auto us = reporter.microseconds(name);
        char figures[200];
        if (us) {
            std::snprintf(figures, sizeof figures, "%.2f ms a frame on the software renderer (under %.0f ms)",
                          *us / 1000, plonkaro::kLargeFrameBarMs);
        } else {
            std::snprintf(figures, sizeof figures, "%s did not run", name);
        }
        printBar(bar, us && *us < plonkaro::kLargeFrameBarMs * 1000, figures);
    }
    return 0;
}
