/*
 * Builds the banner as two nodes, a dark strip across the stage with the picture as its child, and
 * hangs the strip on the stage's banner layer. init() has to come before showBanner(), while
 * loadInterstitial() works without it. The three interface calls pass throwIfFailing() before they
 * change anything, so a failing service keeps the state it was constructed with. A tap on the
 * picture comes back into the service, which opens the url.
 */
#include "LocalAdService.h"

#include <algorithm>
#include <stdexcept>

namespace plonkaro {

namespace {

constexpr std::uint32_t kStripColor = 0x141414;

// Top edge of the strip: on a stage 720 high with a strip of 50 it is 0, 335 or 670 for top,
// centre and bottom.
float stripTop(AdService::VAlign v, float stageHeight, float stripHeight) {
    switch (v) {
    case AdService::VAlign::Top:
        return 0;
    case AdService::VAlign::Center:
        return (stageHeight - stripHeight) / 2;
    case AdService::VAlign::Bottom:
        break;
    }
    return stageHeight - stripHeight;
}

float bannerLeft(AdService::HAlign h, float stageWidth, float bannerWidth) {
    switch (h) {
    case AdService::HAlign::Left:
        return 0;
    case AdService::HAlign::Right:
        return stageWidth - bannerWidth;
    case AdService::HAlign::Center:
        break;
    }
    return (stageWidth - bannerWidth) / 2;
}

} // namespace

LocalAdService::LocalAdService(Stage& stage, PictureRef picture, System& system, std::string url, bool failing)
    : stage_(stage), picture_(std::move(picture)), system_(system), url_(std::move(url)), failing_(failing) {
    if (!picture_ || picture_->width <= 0 || picture_->height <= 0) {
        throw std::invalid_argument("LocalAdService: the banner picture is missing or has no size");
    }
}

LocalAdService::~LocalAdService() {
    // Only our own nodes are touched: the stage may already be gone, and a
    // node's parent link is cleared when its parent dies.
    removeBanner();
}

void LocalAdService::throwIfFailing(const char* call) const {
    if (failing_) throw std::runtime_error(std::string("advertising service unavailable: ") + call);
}

void LocalAdService::init(const std::string& unitId) {
    throwIfFailing("init");
    unitId_ = unitId;
    initialized_ = true;
}

void LocalAdService::showBanner(HAlign h, VAlign v) {
    throwIfFailing("showBanner");
    if (!initialized_) throw std::logic_error("advertising service: banner shown before init");

    const float stageWidth = static_cast<float>(stage_.width());
    const float stageHeight = static_cast<float>(stage_.height());
    const float stripSize = bannerStripHeight(stage_.density());
    // As tall as the strip, unless that would make it wider than the stage.
    const float scale = std::min(stripSize / picture_->height, stageWidth / picture_->width);
    // A 640 x 100 picture on a strip of 50 and a stage 1280 wide gets the scale min(0.5, 2) and so
    // becomes 320 x 50.
    const float bannerWidth = picture_->width * scale;
    const float bannerHeight = picture_->height * scale;

    // A repeated call replaces the banner instead of stacking a second one. This comes after the
    // checks, so a call they refuse leaves the shown banner in place.
    removeBanner();
    strip_ = make<Sprite>();
    strip_->name = "adBanner";
    strip_->graphics().fillRect({0, 0, stageWidth, stripSize}, {kStripColor, 1});
    strip_->setPosition(0, stripTop(v, stageHeight, stripSize));

    image_ = make<Image>(picture_);
    image_->name = "adBannerImage";
    image_->setScale(scale);
    // The node sits on the picture's origin; place the picture's top-left.
    image_->setPosition(bannerLeft(h, stageWidth, bannerWidth) + picture_->originX * scale,
                        (stripSize - bannerHeight) / 2 + picture_->originY * scale);
    // The handler sits on the picture, not on the strip, so the bare strip beside it opens
    // nothing.
    image_->tapped.bind(this, &LocalAdService::banner_tapHandler);
    strip_->addChild(image_);

    stage_.bannerLayer().addChild(strip_);
}

void LocalAdService::loadInterstitial(const std::string& unitId) {
    throwIfFailing("loadInterstitial");
    interstitialUnitId_ = unitId;
    ++interstitialRequests_;
}

// Clears both pointers together, since bannerShown() goes by strip_ alone; does nothing harmful
// when no banner is shown.
void LocalAdService::removeBanner() {
    if (strip_) strip_->removeFromParent();
    strip_.reset();
    image_.reset();
}

void LocalAdService::banner_tapHandler(PointerEvent& event) {
    (void)event;
    system_.openUrl(url_);
}

} // namespace plonkaro
