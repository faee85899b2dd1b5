// What painting costs: the renderer turns shapes and text into textures
// with the Canvas, so these set the price of a new texture.
#include "platform/raster/Canvas.h"
#include "platform/raster/Picture.h"
#include "platform/raster/Text.h"

#include <benchmark/benchmark.h>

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

} // namespace
} // namespace plonkaro

// Supplies the global main, so it stays outside the namespaces; the BENCHMARK lines have
// registered their functions before it runs.
BENCHMARK_MAIN();
