// What painting costs: the renderer turns shapes and text into textures
// with the Canvas, so these set the price of a new texture.
#include "art/PictureLibrary.h"
#include "platform/raster/Canvas.h"
#include "platform/raster/Picture.h"
#include "platform/raster/Text.h"
#include "platform/render/ContentRaster.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace plonkaro {
namespace {

// The canvas is made once, outside the timed loop, so its allocation isn't counted; it is never
// cleared either, so each pass paints over the pixels of the one before.
void BM_FillRoundedRect(benchmark::State& state) {
    Canvas canvas(120, 120);
    const Path tile = Path::roundedRect({10, 10, 100, 100}, 14);
    const Paint wood = Paint::solid(0xE8C89A, 0.9f);
    for (auto _ : state) {
        canvas.fill(tile, wood);
        // Lets the pixel memory escape, so that the compiler can't drop the painting as unused
        // work.
        benchmark::DoNotOptimize(canvas.pixels().data());
    }
}
BENCHMARK(BM_FillRoundedRect);

void BM_FillRoundedRectGradient(benchmark::State& state) {
    Canvas canvas(120, 120);
    const Path tile = Path::roundedRect({10, 10, 100, 100}, 14);
    // The gradient runs from y = 10 to y = 110, the tile's own top and bottom, so the fill passes
    // through the whole colour range.
    const Paint wood = Paint::linear({0, 10}, {0, 110}, {0xF2D7A8, 1}, {0xC9A06A, 1});
    for (auto _ : state) {
        canvas.fill(tile, wood);
        benchmark::DoNotOptimize(canvas.pixels().data());
    }
}
BENCHMARK(BM_FillRoundedRectGradient);

void BM_StrokeRoundedRect(benchmark::State& state) {
    Canvas canvas(120, 120);
    const Path tile = Path::roundedRect({10, 10, 100, 100}, 14);
    for (auto _ : state) {
        canvas.stroke(tile, 3, {0x5A3A1A, 1});
        benchmark::DoNotOptimize(canvas.pixels().data());
    }
}
BENCHMARK(BM_StrokeRoundedRect);

void BM_DrawTextLine(benchmark::State& state) {
    TextEngine engine;
    Canvas canvas(400, 60, &engine);
    for (auto _ : state) {
        // x = 200 is the middle of the 400-pixel canvas, to go with the centred alignment.
        canvas.drawText("Alle 50 Wörter gelöst!", {200, 10}, 28, true, {0xFFFFFF, 1}, TextAlign::Center);
        benchmark::DoNotOptimize(canvas.pixels().data());
    }
}
BENCHMARK(BM_DrawTextLine);

void BM_MeasureTextLine(benchmark::State& state) {
    TextEngine engine;
    // Same string, size and weight as in BM_DrawTextLine, so the gap between the two results is
    // roughly what painting adds to measuring.
    for (auto _ : state) benchmark::DoNotOptimize(engine.measure("Alle 50 Wörter gelöst!", 28, true));
}
BENCHMARK(BM_MeasureTextLine);

// A tile face at a typical screen scale: rounded rect, border, letter.
void BM_RasterizeTilePicture(benchmark::State& state) {
    TextEngine engine;
    Picture tile;
    tile.width = 100;
    tile.height = 100;
    tile.paint = [](Canvas& c, int) {
        const Path face = Path::roundedRect({2, 2, 96, 96}, 12);
        c.fill(face, Paint::linear({0, 0}, {0, 100}, {0xF2D7A8, 1}, {0xC9A06A, 1}));
        c.stroke(face, 3, {0x8A6030, 1});
        c.drawText("Ä", {50, 18}, 60, true, {0x2A1A0A, 1}, TextAlign::Center);
    };
    // Benchmark arguments are integers, so the scale is passed in hundredths: 300 gives 3.0, a
    // face of 300 x 300 pixels with nine times the area of scale 1.
    const float scale = static_cast<float>(state.range(0)) / 100.0f;
    for (auto _ : state) benchmark::DoNotOptimize(rasterize(tile, scale, 0, &engine));
}
BENCHMARK(BM_RasterizeTilePicture)->Arg(100)->Arg(200)->Arg(300);

void BM_DrawPixelsRotated(benchmark::State& state) {
    PixelBuffer source(100, 100);
    // The fourth byte varies from pixel to pixel; x + y is at most 99 + 99 = 198, so the cast
    // never wraps.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) source.at(x, y)[3] = static_cast<std::uint8_t>(x + y);
    Canvas canvas(200, 200);
    // Scaling by 1.2 and turning keep source pixels from lining up with canvas pixels, so copying
    // whole rows can't do the job.
    const Affine place = Affine::compose(100, 30, 1.2f, 1.2f, 30);
    for (auto _ : state) {
        canvas.drawPixels(source, place, true);
        benchmark::DoNotOptimize(canvas.pixels().data());
    }
}
BENCHMARK(BM_DrawPixelsRotated);

// The pictures of the menu's first frame as a phone shows them: a stage of
// 2379 x 1071 pixels (915 x 412 at 2.6), the menu's unit 1071 / 550 pixels.
// Each is painted as the renderer paints a picture it has not kept (a band
// the same across as one column), its edge colours bled into its frame.
struct MenuPicture {
    const char* name;
    float belowUnit; // the menu shows it this much smaller than a unit
    bool croppedToStage;
};
constexpr MenuPicture kMenuPictures[] = {
    {"homeBackground", 0, true}, {"recta", 0, true},        {"myImage4", 0, false},      {"punkteScore", 0.3f, false},
    {"tiereBox", 0.3f, false},   {"sportBox", 0.3f, false}, {"nahrungBox", 0.3f, false}, {"staedteBox", 0.3f, false},
};

struct Placed {
    PictureRef picture;
    float scale = 1;
};

Placed placeOnPhone(const PictureLibrary& library, const MenuPicture& which) {
    constexpr float kStageWidth = 2379, kStageHeight = 1071;
    constexpr float kUnit = kStageHeight / 550;
    Placed placed{library.get(which.name), kUnit - which.belowUnit};
    if (which.croppedToStage) {
        placed.scale = std::max(kUnit, kStageWidth / placed.picture->width);
        placed.picture = library.cropped(which.name, kStageWidth / placed.scale, placed.picture->height);
    }
    return placed;
}

const PictureLibrary& library() {
    static const PictureLibrary pictures;
    return pictures;
}

void BM_PaintMenuPicture(benchmark::State& state) {
    const TextEngine engine;
    const MenuPicture& which = kMenuPictures[state.range(0)];
    state.SetLabel(which.name);
    const Placed placed = placeOnPhone(library(), which);
    for (auto _ : state) benchmark::DoNotOptimize(paintPicture(*placed.picture, 0, placed.scale, engine));
}
BENCHMARK(BM_PaintMenuPicture)
    ->DenseRange(0, static_cast<int>(std::size(kMenuPictures)) - 1)
    ->Unit(benchmark::kMillisecond);

// All of them one after the other: what the menu's first frame paints.
void BM_PaintMenuFirstFrame(benchmark::State& state) {
    const TextEngine engine;
    std::vector<Placed> all;
    for (const MenuPicture& which : kMenuPictures) all.push_back(placeOnPhone(library(), which));
    for (auto _ : state)
        for (const Placed& placed : all)
            benchmark::DoNotOptimize(paintPicture(*placed.picture, 0, placed.scale, engine));
}
BENCHMARK(BM_PaintMenuFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace plonkaro

// Supplies the global main, so it stays outside the namespaces; the BENCHMARK lines have
// registered their functions before it runs.
BENCHMARK_MAIN();
