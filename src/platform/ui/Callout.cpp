/*
 * Shows content in a framed panel beside an anchor node, with an arrow towards it. Opening builds
 * the content the first time, puts the pop-up in the stage's layer and places it; placing measures
 * the content, picks a side and then redraws the frame to match. The panel size and arrow tip kept
 * from that drawing answer later geometry queries. Closing detaches the pop-up but keeps the
 * content for the next opening.
 */
#include "Callout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace plonkaro {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr int kCornerSegments = 6;

// A rectangle with rounded corners as one polygon, clockwise on screen.
std::vector<Vec2> roundedRect(Rect r, float radius) {
    // At most half the shorter side, so corners never overlap: 40 by 12 with radius 10 gets 6. A
    // negative radius becomes 0 and gives plain corners.
    radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2);
    if (radius <= 0) return {{r.x, r.y}, {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}};
    const Vec2 centres[4] = {{r.right() - radius, r.y + radius},
                             {r.right() - radius, r.bottom() - radius},
                             {r.x + radius, r.bottom() - radius},
                             {r.x + radius, r.y + radius}};
    std::vector<Vec2> points;
    points.reserve(4 * (kCornerSegments + 1));
    for (int corner = 0; corner < 4; ++corner) {
        // With y growing downwards, -90 degrees is up, so corner 0 sweeps from up to right and
        // each next one starts 90 degrees on, matching the order of centres.
        const float start = -kPi / 2 + static_cast<float>(corner) * kPi / 2; // top-right corner first
        for (int i = 0; i <= kCornerSegments; ++i) {
            const float angle = start + static_cast<float>(i) * (kPi / 2) / kCornerSegments;
            points.push_back(
                {centres[corner].x + radius * std::cos(angle), centres[corner].y + radius * std::sin(angle)});
        }
    }
    return points;
}

Graphics::Polygon filled(std::vector<Vec2> points, std::uint32_t rgb, float alpha) {
    Graphics::Polygon polygon;
    polygon.points = std::move(points);
    polygon.fillColor = Color{rgb, alpha};
    return polygon;
}

} // namespace

Callout::Callout(Stage& stage) : stage_(stage), popup_(make<Sprite>()) { popup_->name = "callout"; }

Callout::~Callout() {
    if (!open_) return;
    // The stage is touched only when this callout made itself modal.
    if (modal_ && stage_.modal() == popup_) stage_.clearModal();
    popup_->removeFromParent();
}

std::shared_ptr<Node> Callout::createContent() { return make<Container>(); }

void Callout::open(Node& anchor, bool modal) {
    if (open_) return;
    // Set before the handlers run, so that a close() from one of them takes effect and is noticed
    // below.
    open_ = true;
    modal_ = modal;
    // Held weakly: once the anchor is gone, updatePosition() leaves the callout where it is.
    anchor_ = anchor.weak_from_this();
    if (!content_) {
        content_ = createContent();
        if (!content_) content_ = make<Container>();
        popup_->addChild(content_);
        initialize.emit();
        if (!open_) return; // an initialize handler closed it again
    }
    stage_.popupLayer().addChild(popup_);
    place(anchor);
    if (modal_) stage_.setModal(popup_);
}

void Callout::close() {
    if (!open_) return;
    open_ = false;
    // Another node may have become modal since; its modality is left alone.
    if (modal_ && stage_.modal() == popup_) stage_.clearModal();
    modal_ = false;
    popup_->removeFromParent();
}

void Callout::updatePosition() {
    if (!open_) return;
    if (auto anchor = anchor_.lock()) place(*anchor);
}

void Callout::place(Node& anchor) {
    // The content sits inside the frame, whatever its own origin.
    const Rect drawn = content_->displayedBounds();
    // A shift, not an absolute position: content drawn from -5 with a frame of 10 moves by 15, and
    // placing it again moves it by 0.
    content_->x += frameThickness - drawn.x;
    content_->y += frameThickness - drawn.y;
    const float width = drawn.w + 2 * frameThickness;
    const float height = drawn.h + 2 * frameThickness;

    // Everything below is in the pop-up layer's units.
    const Affine fromStage = stage_.popupLayer().globalTransform().inverse();
    const Rect a = fromStage.mapBounds(anchor.stageBounds());
    const Rect area =
        fromStage.mapBounds({0, 0, static_cast<float>(stage_.width()), static_cast<float>(stage_.height())});

    float left = a.x;
    if (horizontalPosition == HorizontalPosition::Middle) left = a.x + a.w / 2 - width / 2;
    if (horizontalPosition == HorizontalPosition::End) left = a.right() - width;
    // The left edge wins when the callout is wider than the stage: on a width of 480, a callout of
    // 500 starts at 0, not -20.
    left = std::max(area.x, std::min(left, area.right() - width));

    const float topWhenBefore = a.y - arrowHeight - height;
    const float topWhenAfter = a.bottom() + arrowHeight;
    const bool fitsBefore = topWhenBefore >= area.y;
    const bool fitsAfter = topWhenAfter + height <= area.bottom();
    const float roomAbove = a.y - area.y;
    const float roomBelow = area.bottom() - a.bottom();
    VerticalPosition side = verticalPosition;
    // Flips only if the other side fits or, when neither does, has more room; on a tie the side
    // asked for stays.
    if (side == VerticalPosition::Before && !fitsBefore && (fitsAfter || roomBelow > roomAbove)) {
        side = VerticalPosition::After;
    } else if (side == VerticalPosition::After && !fitsAfter && (fitsBefore || roomAbove > roomBelow)) {
        side = VerticalPosition::Before;
    }
    // Must be stored before drawChrome(), which reads it to direct the arrow.
    actualVertical_ = side;
    const float top = side == VerticalPosition::Before ? topWhenBefore : topWhenAfter;

    // The arrow points at the anchor's middle, but never leaves the straight
    // part of the panel's edge.
    const float margin = cornerRadius + arrowWidth / 2;
    // With the default radius 10 and arrow width 28 the margin is 24, so a panel 100 wide keeps
    // the centre within 24 to 76. Below 48 the clamp's limits would cross, so the arrow is simply
    // centred.
    const float arrowCentre =
        width >= 2 * margin ? std::clamp(a.x + a.w / 2 - left, margin, width - margin) : width / 2;

    drawChrome(width, height, arrowCentre);
    popup_->setPosition(left, top);
}

void Callout::drawChrome(float width, float height, float arrowCentre) {
    panelSize_ = {width, height};
    const bool pointsDown = actualVertical_ == VerticalPosition::Before;
    // The arrow's base reaches a pixel into the panel so that no seam shows.
    const float baseY = pointsDown ? height - 1 : 1;
    // The panel starts at y 0, so the tip lies outside it: for height 100 and arrow height 14, at
    // 114 or at -14.
    arrowTipLocal_ = {arrowCentre, pointsDown ? height + arrowHeight : -arrowHeight};
    const float halfBase = arrowWidth / 2;

    Graphics& g = popup_->graphics();
    // Each placement redraws everything; without this the old shapes would stay underneath.
    g.clear();
    g.polygon(filled(roundedRect({0, 0, width, height}, cornerRadius), chromeColor, backgroundAlpha));
    g.polygon(filled({{arrowCentre - halfBase, baseY}, arrowTipLocal_, {arrowCentre + halfBase, baseY}}, chromeColor,
                     backgroundAlpha));
    // The outer half of the frame stays in the chrome colour. Taking the same inset off the radius
    // keeps the two curves concentric: 10 becomes 5 by default.
    const float rim = frameThickness / 2;
    g.polygon(filled(roundedRect({rim, rim, width - 2 * rim, height - 2 * rim}, cornerRadius - rim), backgroundColor,
                     backgroundAlpha));
    if (contentBackgroundAlpha > 0) {
        g.fillRect({frameThickness, frameThickness, width - 2 * frameThickness, height - 2 * frameThickness},
                   {contentBackgroundColor, contentBackgroundAlpha});
    }
}

// Covers the panel without its arrow, as of the last placement.
Rect Callout::panelBounds() const { return popup_->globalTransform().mapBounds({0, 0, panelSize_.x, panelSize_.y}); }

Vec2 Callout::arrowTip() const { return popup_->localToGlobal(arrowTipLocal_); }

} // namespace plonkaro
