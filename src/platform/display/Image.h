/*
 * Pairs a shared picture with a frame number and places the picture so that its origin falls on
 * the node's own.
 */
#pragma once

#include "Node.h"
#include "platform/raster/Picture.h"

namespace plonkaro {

// A node that shows a named picture with its origin at the node's position.
class Image : public Node {
public:
    Image() = default;
    explicit Image(PictureRef picture) : picture_(std::move(picture)) {}

    const PictureRef& picture() const { return picture_; }
    void setPicture(PictureRef picture) {
        picture_ = std::move(picture);
        // The old number may lie past the new picture's last frame.
        frame_ = 0;
        contentChanged();
    }
    int frame() const { return frame_; }
    void setFrame(int frame) {
        if (!picture_ || picture_->frameCount <= 0) return;
        // Wraps both ways: with 4 frames, 5 gives 1, and -1 gives (-1 + 4) % 4 = 3.
        frame_ = ((frame % picture_->frameCount) + picture_->frameCount) % picture_->frameCount;
        contentChanged();
    }

    std::optional<Rect> contentBounds() const override {
        if (!picture_) return std::nullopt;
        return Rect{-picture_->originX, -picture_->originY, picture_->width, picture_->height};
    }

private:
    PictureRef picture_;
    int frame_ = 0;
};

} // namespace plonkaro
