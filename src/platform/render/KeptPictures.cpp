#include "KeptPictures.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace plonkaro {

namespace {

constexpr std::uint32_t kMagic = 0x506C4B51; // "QKlP": a kept picture, this layout and check

// A check over every byte: any damage or truncation of a copy shows as
// another value (not a defence against a forger). Four words at a time, in
// four lanes whose multiplications do not wait for each other: the check
// is read over every kept picture before the first frame.
std::uint32_t checkOf(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t lanes[4] = {2166136261u, 0x9E3779B9u, 0x85EBCA6Bu, 0xC2B2AE35u};
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        for (int lane = 0; lane < 4; ++lane) {
            std::uint32_t word;
            std::memcpy(&word, bytes + i + 4 * lane, 4);
            std::uint32_t& h = lanes[lane];
            h = (h ^ word) * 16777619u;
            h ^= h >> 15;
        }
    }
    const auto turned = [](std::uint32_t v, int bits) { return (v << bits) | (v >> (32 - bits)); };
    std::uint32_t h = lanes[0] ^ turned(lanes[1], 8) ^ turned(lanes[2], 16) ^ turned(lanes[3], 24);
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
