#include "Quendrel.h"

#include "config/BuildConfig.h"
#include "platform/audio/Sound.h"
#include "platform/runtime/System.h"
#include "platform/services/AdService.h"
#include "platform/services/RatingService.h"

#include <exception>

namespace plonkaro {

namespace rating {
constexpr int kSignificantEventsUntilPrompt = 7;
constexpr const char* kApplicationId = "air.com.qxr.Plonkaro";
constexpr const char* kTitle = "Bewertung";
constexpr const char* kMessage = "Bitte bewerten Sie die App und untersützen somit die Entwicklung.";
constexpr const char* kRate = "Ja";
constexpr const char* kDecline = "Nein";
constexpr const char* kLater = "Jetzt nicht";
} // namespace rating

Quendrel::Quendrel(Stage& stage, Scheduler& scheduler, Navigator::ViewClasses views, Services services)
    : navigator_(stage, scheduler, std::move(views)), services_(services) {}

void Quendrel::createUserInterface() { navigator_.setFirstView(kFirstView); }

void Quendrel::creationCompleteHandler() {
    services_.system.keepAwake();
    // A failing advertising service costs only the banner: the rating
    // service and the reaction to losing focus are set up all the same.
    try {
        services_.ads.init(build::kBannerUnitId);
        services_.ads.showBanner(AdService::HAlign::Center, AdService::VAlign::Bottom);
    } catch (const std::exception&) {
        // Silent, as for the rating service: the player loses nothing.
    }
    try {
        configureRating();
    } catch (const std::exception&) {
        // The rating prompt is a nicety; the game goes on without it.
    }
    services_.system.deactivated.bind(this, &Quendrel::onDeactivateApp);
}

void Quendrel::configureRating() {
    RatingService& r = services_.rating;
    r.start();
    r.setSignificantEventsUntilPrompt(rating::kSignificantEventsUntilPrompt);
    r.dialogDisplayed.bind(this, &Quendrel::ratingDialogDisplayed);
    r.dialogCancelled.bind(this, &Quendrel::ratingDialogCancelled);
    r.rateSelected.bind(this, &Quendrel::ratingRateSelected);
    r.laterSelected.bind(this, &Quendrel::ratingLaterSelected);
    r.declineSelected.bind(this, &Quendrel::ratingDeclineSelected);
    r.setApplicationId(rating::kApplicationId);
    r.setDebugMode(false);
    r.setAutoPrompt(true);
    r.setDialogTitle(rating::kTitle);
    r.setDialogMessage(rating::kMessage);
    r.setButtonLabels(rating::kRate, rating::kDecline, rating::kLater);
    r.appLaunched();
}

// Whoever comes back lands in the category menu, never in the puzzle left.
void Quendrel::onDeactivateApp() {
    navigator_.pushView(kFirstView);
    services_.audio.stopAll();
}

void Quendrel::ratingDialogDisplayed(RatingEvent&) {}
void Quendrel::ratingDialogCancelled(RatingEvent&) {}
void Quendrel::ratingRateSelected(RatingEvent&) {}
void Quendrel::ratingLaterSelected(RatingEvent&) {}
void Quendrel::ratingDeclineSelected(RatingEvent&) {}

} // namespace plonkaro
