/*
 * Hands each picture cache call on to Module.plonkaroPictures in the page's JavaScript. Keys cross
 * as C strings that the script decodes, picture bytes as an address and a length in the program's
 * memory.
 */
#include "BrowserPictures.h"

#include <emscripten.h>

namespace plonkaro {

namespace {

EM_JS(int, plonkaro_js_pictures_read,
      (const char* key, std::uint8_t* body, int bodySize, std::uint8_t* trailer, int trailerSize),
      { return Module.plonkaroPictures.read(UTF8ToString(key), body, bodySize, trailer, trailerSize); });

EM_JS(int, plonkaro_js_pictures_keeping, (), { return Module.plonkaroPictures.keeping() ? 1 : 0; });

EM_JS(void, plonkaro_js_pictures_close, (), { Module.plonkaroPictures.close(); });

EM_JS(void, plonkaro_js_pictures_keep,
      (const char* key, const std::uint8_t* body, int bodySize, const std::uint8_t* trailer, int trailerSize),
      { Module.plonkaroPictures.keep(UTF8ToString(key), body, bodySize, trailer, trailerSize); });

} // namespace

// The page gets the addresses of the caller's own buffers, so both must already have their full
// size. A result of 0 becomes false.
bool BrowserPictures::read(const std::string& key, std::span<std::uint8_t> body, std::span<std::uint8_t> trailer) {
    return plonkaro_js_pictures_read(key.c_str(), body.data(), static_cast<int>(body.size()), trailer.data(),
                                     static_cast<int>(trailer.size())) != 0;
}

bool BrowserPictures::keeping() const { return plonkaro_js_pictures_keeping() != 0; }

void BrowserPictures::close() { plonkaro_js_pictures_close(); }

// The spans are the caller's, so a write that goes on after this returns needs its own copy of the
// bytes. The key ends at its first zero byte.
void BrowserPictures::keep(const std::string& key, std::span<const std::uint8_t> body,
                           std::span<const std::uint8_t> trailer) {
    plonkaro_js_pictures_keep(key.c_str(), body.data(), static_cast<int>(body.size()), trailer.data(),
                              static_cast<int>(trailer.size()));
}

} // namespace plonkaro
