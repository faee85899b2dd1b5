#pragma once

#include "platform/raster/Picture.h"

#include <functional>
#include <string>
#include <vector>

// The pictures of each part of the game, collected by PictureLibrary.
namespace plonkaro::art {

using PictureList = std::vector<Picture>;

// A still picture with its origin at the top-left corner.
Picture still(std::string name, float width, float height, std::function<void(Canvas&)> paint);

PictureList letterPictures();    // BuchstabeA .. BuchstabeZ
PictureList playfieldPictures(); // floor, "Berechne …", loading spinner
PictureList buttonPictures();    // round and rectangular buttons
PictureList resultPictures();    // result panels and the star
PictureList noticePictures();    // the notice panel
PictureList categoryPictures();  // the category boxes, open and solved
PictureList menuPictures();      // the menu's background, band, badges and banner
PictureList iconPictures();      // the program's icon
PictureList shadowPictures();    // the shadow under a held tile

} // namespace plonkaro::art
