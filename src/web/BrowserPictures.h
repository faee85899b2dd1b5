#pragma once

#include "platform/render/KeptPictures.h"

namespace plonkaro {

// The pictures kept between starts in the page's own cache
// (web/shell/pictures.js): what it read before the program started is
// handed out once, and what is painted is written there in the background.
class BrowserPictures final : public PictureKeeper {
public:
    bool read(const std::string& key, std::span<std::uint8_t> body, std::span<std::uint8_t> trailer) override;
    bool keeping() const override;
    void keep(const std::string& key, std::span<const std::uint8_t> body,
              std::span<const std::uint8_t> trailer) override;
    void close() override;
};

} // namespace plonkaro
