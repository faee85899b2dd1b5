#include "platform/runtime/RecordingSystem.h"
#include "TouchRecorder.h"
#include "support/Taps.h"
#include "platform/services/LocalAdService.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace plonkaro {
namespace {

using plonkaro::RecordingSystem;
using test_support::tapAt;
using test_support::tapOn;
using test_support::TouchRecorder;

constexpr const char* kUrl = "https://example.org/house-banner";
constexpr const char* kUnit = "unit/banner";

// Describes a picture by name, size and origin alone, which is what the placement tests depend on.
PictureRef picture(float width, float height, float originX = 0, float originY = 0) {
    auto p = std::make_shared<Picture>();
    p->name = "houseBanner";
    p->width = width;
    p->height = height;
    p->originX = originX;
    p->originY = originY;
    return p;
}

// A view-sized node under everything, to see what a tap reaches.
std::shared_ptr<Sprite> coverViews(Stage& stage) {
    auto view = make<Sprite>();
    // Filled from edge to edge, so a tap that gets past the banner lands on this node wherever it
    // falls.
    view->graphics().fillRect({0, 0, float(stage.width()), float(stage.height())}, {0xFFFFFF, 1});
    stage.viewLayer().addChild(view);
    return view;
}

struct Placement {
    const char* what;
    int stageWidth;
    int stageHeight;
    float density; // stage pixels per density-independent pixel
    PictureRef picture;
    // Where the picture must be drawn, in stage pixels.
    Rect expected;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const Placement& c, std::ostream* os) { *os << c.what; }

class BannerPlacement : public ::testing::TestWithParam<Placement> {};

TEST_P(BannerPlacement, SitsCentredInTheBottomStripAboveEverything) {
    const Placement& c = GetParam();
    Stage stage(c.stageWidth, c.stageHeight, c.density);
    auto view = coverViews(stage);
    auto popup = make<Sprite>();
    popup->graphics().fillRect({0, 0, float(c.stageWidth), float(c.stageHeight)}, {0x00FF00, 1});
    stage.popupLayer().addChild(popup);
    RecordingSystem system;
    LocalAdService ads(stage, c.picture, system, kUrl, false);

    ads.init(kUnit);
    ads.showBanner(AdService::HAlign::Center, AdService::VAlign::Bottom);

    ASSERT_TRUE(ads.bannerShown());
    EXPECT_EQ(ads.unitId(), kUnit);
    auto strip = ads.bannerStrip();
    auto image = ads.bannerImage();
    ASSERT_TRUE(strip && image);
    EXPECT_TRUE(stage.bannerLayer().contains(*strip));
    EXPECT_TRUE(strip->contains(*image));

    // 50 density-independent pixels high, across the whole stage.
    const Rect s = strip->stageBounds();
    EXPECT_FLOAT_EQ(s.x, 0);
    EXPECT_FLOAT_EQ(s.y, float(c.stageHeight) - 50 * c.density);
    EXPECT_FLOAT_EQ(s.w, float(c.stageWidth));
    EXPECT_FLOAT_EQ(s.h, 50 * c.density);

    const Rect b = image->stageBounds();
    EXPECT_NEAR(b.x, c.expected.x, 1e-3);
    EXPECT_NEAR(b.y, c.expected.y, 1e-3);
    EXPECT_NEAR(b.w, c.expected.w, 1e-3);
    EXPECT_NEAR(b.h, c.expected.h, 1e-3);

    // Above the views and the pop-ups: the banner is what the finger finds.
    const Vec2 centre = test_support::centreOf(*image);
    EXPECT_EQ(stage.root().hitTest(centre), image.get());
}

INSTANTIATE_TEST_SUITE_P(
    StageSizes, BannerPlacement,
    ::testing::Values(
        // A 640 x 100 picture scales to 320 x 50.
        Placement{"desktop", 1280, 720, 1, picture(640, 100), {480, 670, 320, 50}},
        Placement{"small", 800, 480, 1, picture(640, 100), {240, 430, 320, 50}},
        // A phone's browser at 2.6 device pixels per CSS pixel: the
        // strip is 50 CSS pixels, 130 stage pixels, high.
        Placement{"phone", 2379, 1071, 2.6f, picture(320, 50), {773.5f, 941, 832, 130}},
        // The picture's origin does not move it off the strip.
        Placement{"originInTheMiddle", 1024, 768, 1, picture(320, 50, 160, 25), {352, 718, 320, 50}},
        // Wider than the stage once as tall as the strip: fits the width
        // and is centred in the strip's height.
        Placement{"widerThanTheStage", 800, 480, 1, picture(2000, 50), {0, 445, 800, 20}},
        Placement{"widerOnAPhone", 2379, 1071, 2.6f, picture(2000, 50), {0, 941 + 35.2625f, 2379, 59.475f}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.what); });

// Member order matters: view and ads are built from stage, and ads also uses system, so both come
// first. Destruction runs backwards, which ends the service before the stage it draws on.
class AdServiceTest : public ::testing::Test {
protected:
    Stage stage{1280, 720};
    RecordingSystem system;
    std::shared_ptr<Sprite> view = coverViews(stage);
    LocalAdService ads{stage, picture(320, 50), system, kUrl, false};

    // Called by the tests and not by the fixture's set-up, because one test needs the service
    // before init.
    void show() {
        ads.init(kUnit);
        ads.showBanner(AdService::HAlign::Center, AdService::VAlign::Bottom);
    }
};

TEST_F(AdServiceTest, TapOnTheBannerOpensItsPageAndNothingBelow) {
    TouchRecorder below(*view);
    show();

    tapOn(stage, *ads.bannerImage());

    EXPECT_EQ(system.openedUrls(), std::vector<std::string>{kUrl});
    // The view fills the stage beneath the banner, so a press that leaked through would be seen
    // here.
    EXPECT_FALSE(below.pressed);
}

TEST_F(AdServiceTest, TapOnTheStripBesideThePictureOpensNothing) {
    TouchRecorder below(*view);
    show();

    // The picture spans x 480 to 800 and the strip y 670 to 720, so this point is inside the strip
    // but left of the picture.
    tapAt(stage, {20, 695});

    EXPECT_TRUE(system.openedUrls().empty());
    EXPECT_FALSE(below.pressed); // the strip is the banner's, not the view's
}

TEST_F(AdServiceTest, ShowingTwiceKeepsOneBanner) {
    show();
    ads.showBanner(AdService::HAlign::Center, AdService::VAlign::Bottom);

    EXPECT_EQ(stage.bannerLayer().numChildren(), 1u);
    // A second showBanner could leave one node and still bind its tap handler twice; counting the
    // opened pages rules that out.
    tapOn(stage, *ads.bannerImage());
    EXPECT_EQ(system.openedUrls().size(), 1u); // one tap, one page, however often it was shown
}

TEST_F(AdServiceTest, BannerBeforeInitIsRefused) {
    // A call out of order is a logic_error, unlike the runtime_error of a service set to fail.
    EXPECT_THROW(ads.showBanner(AdService::HAlign::Center, AdService::VAlign::Bottom), std::logic_error);
    EXPECT_FALSE(ads.bannerShown());
    // The refused call must not leave a half-built strip behind.
    EXPECT_EQ(stage.bannerLayer().numChildren(), 0u);
}

TEST_F(AdServiceTest, InterstitialRequestsAreCountedAndShowNothing) {
    show();
    EXPECT_EQ(ads.interstitialRequests(), 0);

    ads.loadInterstitial("unit/interstitial");
    ads.loadInterstitial("unit/interstitial");
    ads.loadInterstitial("unit/other");

    // Repeated requests for the same unit count too, while the unit id is that of the latest
    // request.
    EXPECT_EQ(ads.interstitialRequests(), 3);
    EXPECT_EQ(ads.interstitialUnitId(), "unit/other");
    EXPECT_EQ(stage.popupLayer().numChildren(), 0u);
    EXPECT_EQ(stage.bannerLayer().numChildren(), 1u);
    EXPECT_EQ(ads.unitId(), kUnit); // the banner's unit is not the interstitial's
}

TEST_F(AdServiceTest, DestroyingTheServiceTakesTheBannerOffTheStage) {
    {
        // The fixture's own ads has shown nothing, so the one child counted below belongs to this
        // service.
        LocalAdService other(stage, picture(320, 50), system, kUrl, false);
        other.init(kUnit);
        other.showBanner(AdService::HAlign::Center, AdService::VAlign::Bottom);
        EXPECT_EQ(stage.bannerLayer().numChildren(), 1u);
    }
    EXPECT_EQ(stage.bannerLayer().numChildren(), 0u);
}

TEST(AdServiceLifetime, MayOutliveTheStage) {
    RecordingSystem system;
    // Held by pointer so that it can die before the service, the reverse of the fixture's order.
    auto stage = std::make_unique<Stage>(800, 480);
    LocalAdService ads(*stage, picture(320, 50), system, kUrl, false);
    ads.init(kUnit);
    ads.showBanner(AdService::HAlign::Center, AdService::VAlign::Bottom);
    stage.reset();
    // The service's destructor runs at the end of the scope and must not
    // reach into the dead stage (a sanitizer build shows it if it does).
    EXPECT_TRUE(ads.bannerShown());
}

TEST(AdServiceConstruction, NeedsABannerPictureWithASize) {
    Stage stage(800, 480);
    RecordingSystem system;
    EXPECT_THROW(LocalAdService(stage, nullptr, system, kUrl, false), std::invalid_argument);
    // No scale brings a height of 0 up to the strip's 50 pixels, so the constructor refuses it
    // just as it refuses a missing picture.
    EXPECT_THROW(LocalAdService(stage, picture(320, 0), system, kUrl, false), std::invalid_argument);
}

TEST(FailingAdService, EveryCallThrowsAndLeavesNoTrace) {
    Stage stage(1280, 720);
    RecordingSystem system;
    LocalAdService ads(stage, picture(320, 50), system, kUrl, true);

    // Each call carries its name, so a failed expectation says which one did not throw.
    const std::vector<std::pair<const char*, std::function<void()>>> calls{
        {"init", [&] { ads.init(kUnit); }},
        {"showBanner", [&] { ads.showBanner(AdService::HAlign::Center, AdService::VAlign::Bottom); }},
        {"loadInterstitial", [&] { ads.loadInterstitial("unit/interstitial"); }},
    };
    for (const auto& [name, call] : calls) {
        // showBanner must give runtime_error here although init never succeeded, so the failure
        // has to come before the check that gives logic_error.
        EXPECT_THROW(call(), std::runtime_error) << name;
    }

    // The state is still that of a service on which nothing was called.
    EXPECT_TRUE(ads.unitId().empty());
    EXPECT_FALSE(ads.initialized());
    EXPECT_FALSE(ads.bannerShown());
    EXPECT_EQ(ads.interstitialRequests(), 0);
    EXPECT_EQ(stage.bannerLayer().numChildren(), 0u);
}

} // namespace
} // namespace plonkaro
