#pragma once

#include "platform/runtime/Signal.h"
#include "platform/ui/Navigator.h"

#include <memory>

namespace plonkaro {

class AdService;
class Audio;
class RatingService;
struct RatingEvent;
class System;

// The application object: it holds the one view navigator, whose first view
// is the category menu, and runs the start-up and the reaction to the
// application losing focus.
class Quendrel : public Receiver {
public:
    struct Services {
        System& system;
        Audio& audio;
        AdService& ads;
        RatingService& rating;
    };

    Quendrel(Stage& stage, Scheduler& scheduler, Navigator::ViewClasses views, Services services);

    Navigator& navigator() { return navigator_; }

    // Shows the first view; the user interface exists from then on.
    void createUserInterface();
    // The start-up, once the user interface exists.
    void creationCompleteHandler();
    void onDeactivateApp();

    // The rating dialog's events: the application does nothing with them.
    void ratingDialogDisplayed(RatingEvent& event);
    void ratingDialogCancelled(RatingEvent& event);
    void ratingRateSelected(RatingEvent& event);
    void ratingLaterSelected(RatingEvent& event);
    void ratingDeclineSelected(RatingEvent& event);

    static constexpr const char* kFirstView = "MarvoltHomeView";

private:
    void configureRating();

    Navigator navigator_;
    Services services_;
};

} // namespace plonkaro
