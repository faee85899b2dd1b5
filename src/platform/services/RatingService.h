#pragma once

#include "platform/runtime/Signal.h"

#include <string>

namespace plonkaro {

struct RatingEvent {
    std::string type; // "dialogDisplayed", "dialogCancelled", "rateSelected", "laterSelected", "declineSelected"
};

// The service that from time to time asks the user to rate the app. Any
// call may throw; the application guards its use.
class RatingService {
public:
    virtual ~RatingService() = default;

    virtual void start() = 0;
    virtual void setSignificantEventsUntilPrompt(int count) = 0;
    virtual void setApplicationId(const std::string& id) = 0;
    virtual void setDebugMode(bool on) = 0;
    virtual void setAutoPrompt(bool on) = 0;
    virtual void setDialogTitle(const std::string& title) = 0;
    virtual void setDialogMessage(const std::string& message) = 0;
    virtual void setButtonLabels(const std::string& rate, const std::string& decline, const std::string& later) = 0;
    // Reports one launch of the application, a significant event.
    virtual void appLaunched() = 0;

    // Bindings hold no strong reference: a Receiver unbinds itself when it dies.
    Signal<RatingEvent&> dialogDisplayed;
    Signal<RatingEvent&> dialogCancelled;
    Signal<RatingEvent&> rateSelected;
    Signal<RatingEvent&> laterSelected;
    Signal<RatingEvent&> declineSelected;
};

} // namespace plonkaro
