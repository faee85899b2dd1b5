#pragma once

#include "art/PictureLibrary.h"
#include "platform/display/Image.h"

#include <memory>

namespace plonkaro {

// The three pictures of the completion notice: "all 50 solved", its close
// button and its forward button. The menu and the puzzle view place them
// at their own points and scales and bind their own handlers.
struct CompletionNotice {
    std::shared_ptr<Image> img2; // the notice, "hinweisLvl1"
    std::shared_ptr<Image> img3; // close, "btnClose"
    std::shared_ptr<Image> img4; // forward, "buttonforward"
};

// Top-left corners of the three pictures, in the parent's pixels.
struct CompletionNoticePlaces {
    Vec2 notice, close, forward;
};

// Makes the three pictures, scaled by `scale`, at their places, and adds
// them to `parent` in the order notice, close, forward.
CompletionNotice addCompletionNotice(Node& parent, const PictureLibrary& pictures, const CompletionNoticePlaces& places,
                                     float scale);

} // namespace plonkaro
