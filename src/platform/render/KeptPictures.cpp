#include "KeptPictures.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace plonkaro {

namespace {

constexpr std::uint32_t kMagic = 0x506C4B50; // "PKlP": a kept picture, this layout

// A check over every byte, four at a time: any damage or truncation of a
// copy shows as another value (not a defence against a forger).
std::uint32_t checkOf(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t h = 2166136261u;
    std::size_t i = 0;
    for (; i + 4 <= size; i += 4) {
        std::uint32_t word;
        std::memcpy(&word, bytes + i, 4);
        h = (h ^ word) * 16777619u;
        h ^= h >> 15;
    }
    for (; i < size; ++i) h = (h ^ bytes[i]) * 16777619u;
    return h ^ static_cast<std::uint32_t>(size);
}

using Trailer = std::array<std::uint8_t, 8>;

std::size_t bytesOf(const PixelBuffer& pixels) {
    return static_cast<std::size_t>(pixels.pitch()) * static_cast<std::size_t>(pixels.height());
}

Trailer trailerFor(const PixelBuffer& pixels) {
    const std::uint32_t words[2] = {kMagic, checkOf(pixels.data(), bytesOf(pixels))};
    Trailer out;
    std::memcpy(out.data(), words, out.size());
    return out;
}

} // namespace

std::string keptPictureKey(const Picture& picture, int frame, float scale, const PixelBuffer& pixels) {
    char key[256];
    std::snprintf(key, sizeof key, "%.120s/%d/%.9g/%.9g/%.9g/%.9g/%.9g/%d/%dx%d", picture.name.c_str(), frame, scale,
                  picture.width, picture.height, picture.originX, picture.originY, picture.sameAcross ? 1 : 0,
                  pixels.width(), pixels.height());
    return key;
}

bool restoreKeptPicture(PictureKeeper& keeper, const std::string& key, PixelBuffer& pixels) {
    if (bytesOf(pixels) == 0) return false;
    Trailer trailer{};
    if (keeper.read(key, {pixels.data(), bytesOf(pixels)}, trailer)) {
        if (trailer == trailerFor(pixels)) return true;
        std::fprintf(stderr, "plonkaro: the kept picture %s is damaged; it is painted again\n", key.c_str());
    }
    // Painted again on clear pixels, whatever the buffer held before and
    // however much of a copy was read into it.
    std::fill(pixels.data(), pixels.data() + bytesOf(pixels), std::uint8_t{0});
    return false;
}

void keepPicture(PictureKeeper& keeper, const std::string& key, const PixelBuffer& pixels) {
    if (bytesOf(pixels) == 0 || !keeper.keeping()) return;
    const Trailer trailer = trailerFor(pixels);
    keeper.keep(key, {pixels.data(), bytesOf(pixels)}, trailer);
}

} // namespace plonkaro
