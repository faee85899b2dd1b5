#pragma once

#include "AdService.h"
#include "BannerStrip.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/raster/Picture.h"
#include "platform/runtime/System.h"

#include <memory>
#include <string>

namespace plonkaro {

// The advertising service of a build without a vendor SDK: the banner is
// our own house banner, shown in the stage's banner strip (BannerStrip.h)
// above every view, and a tap on it opens the page it advertises.
// Interstitial requests are only counted; nothing is shown for them.
//
// A failing service throws std::runtime_error from every call of the
// AdService interface and then shows and counts nothing, so the
// application's handling of a broken advertising SDK can be exercised.
class LocalAdService final : public AdService, public Receiver {
public:
    // picture: the house banner's art (not null, with a size); url: the
    // address a tap on the banner opens. The stage and the system must
    // outlive the banner calls; the service may outlive the stage.
    LocalAdService(Stage& stage, PictureRef picture, System& system, std::string url, bool failing);
    ~LocalAdService() override;

    void init(const std::string& unitId) override;
    // Throws std::logic_error when called before init().
    void showBanner(HAlign h, VAlign v) override;
    void loadInterstitial(const std::string& unitId) override;

    const std::string& unitId() const { return unitId_; }
    bool initialized() const { return initialized_; }
    bool bannerShown() const { return strip_ != nullptr; }
    int interstitialRequests() const { return interstitialRequests_; }
    // The unit of the latest interstitial request, empty before the first.
    const std::string& interstitialUnitId() const { return interstitialUnitId_; }
    // The strip and the banner picture on it while shown, else null.
    std::shared_ptr<const Node> bannerStrip() const { return strip_; }
    std::shared_ptr<const Node> bannerImage() const { return image_; }

private:
    void throwIfFailing(const char* call) const;
    void removeBanner();
    void banner_tapHandler(PointerEvent& event);

    Stage& stage_;
    PictureRef picture_;
    System& system_;
    std::string url_;
    bool failing_;

    std::string unitId_;
    bool initialized_ = false;
    int interstitialRequests_ = 0;
    std::string interstitialUnitId_;
    std::shared_ptr<Sprite> strip_;
    std::shared_ptr<Image> image_;
};

} // namespace plonkaro
