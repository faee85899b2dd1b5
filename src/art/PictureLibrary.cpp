/*
 * Collects the pictures of all the art lists once, in the constructor, and keeps them by name, so
 * that lookups share the stored object. Crops are made on first request and kept in a second map.
 */
#include "PictureLibrary.h"

#include "ArtCatalogue.h"

#include <stdexcept>

namespace plonkaro {

PictureLibrary::PictureLibrary() {
    for (auto* collect :
         {art::letterPictures, art::playfieldPictures, art::buttonPictures, art::resultPictures, art::noticePictures,
          art::categoryPictures, art::menuPictures, art::iconPictures, art::shadowPictures}) {
        for (Picture& picture : collect()) {
            // Copied before the move below, which may leave picture.name empty; the map key and
            // the error message both need it.
            const std::string name = picture.name;
            auto shared = std::make_shared<const Picture>(std::move(picture));
            if (!pictures_.emplace(name, std::move(shared)).second) {
                throw std::logic_error("two pictures are named " + name);
            }
        }
    }
}

PictureRef PictureLibrary::get(std::string_view name) const {
    const auto found = pictures_.find(name);
    if (found == pictures_.end()) throw std::out_of_range("no picture named \"" + std::string(name) + "\"");
    return found->second;
}

PictureRef PictureLibrary::cropped(std::string_view name, float width, float height) const {
    auto key = std::make_tuple(std::string(name), width, height);
    if (const auto found = crops_.find(key); found != crops_.end()) return found->second;
    // For an unknown name, get throws here before anything is stored. Sizes are compared exactly,
    // so widths 70 and 70.5 make two entries.
    PictureRef crop = croppedPicture(get(name), width, height);
    crops_.emplace(std::move(key), crop);
    return crop;
}

bool PictureLibrary::contains(std::string_view name) const { return pictures_.find(name) != pictures_.end(); }

std::vector<std::string> PictureLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(pictures_.size());
    for (const auto& entry : pictures_) out.push_back(entry.first);
    return out;
}

} // namespace plonkaro
