#pragma once

#include "platform/display/Label.h"
#include "platform/display/Sprite.h"
#include "platform/raster/Text.h"

#include <memory>
#include <string>

namespace plonkaro {

struct RatingDialogTexts {
    std::string title;
    std::string message;
    std::string rateLabel;
    std::string declineLabel;
    std::string laterLabel;
};

// The rating prompt as display nodes, laid out in stage pixels for one
// stage size and density (stage pixels per density-independent pixel): a
// veil over the whole stage and, centred above the banner strip, a warm
// panel with the title, the message wrapped to the panel and a row of
// buttons rate, decline, later, each at least 9 mm high where the stage
// has room for that. The nodes carry their names
// ("ratingDialog", "ratingVeil", "ratingPanel", "ratingYes", "ratingNo",
// "ratingLater"); binding their events is the owner's business.
struct RatingDialog {
    std::shared_ptr<Container> root;
    std::shared_ptr<Sprite> veil;
    std::shared_ptr<Sprite> panel;
    std::shared_ptr<Label> title;
    std::shared_ptr<Label> message;
    std::shared_ptr<Sprite> rateButton;
    std::shared_ptr<Sprite> declineButton;
    std::shared_ptr<Sprite> laterButton;
};

RatingDialog buildRatingDialog(const TextEngine& text, int stageWidth, int stageHeight, const RatingDialogTexts& texts,
                               float stageDensity = 1);

} // namespace plonkaro
