#pragma once

#include "RatingDialog.h"
#include "RatingService.h"
#include "platform/display/Stage.h"
#include "platform/raster/Text.h"
#include "platform/runtime/System.h"
#include "platform/store/Store.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plonkaro {

// The rating service of a build without a vendor SDK. It counts the
// reported launches in its own table of the store and, when automatic
// prompting is on and the user has neither rated nor declined, asks once
// enough launches have been counted since the first one (or since the
// user last chose "later"). The question is its own modal dialog on the
// stage's pop-up layer:
//   rate    -> rateSelected, opens the app store page, never asks again;
//   decline -> declineSelected, never asks again;
//   later   -> laterSelected, asks again after as many launches once more;
//   a tap on the veil outside the panel -> dialogCancelled, asks again at
//   the next launch that meets the rule.
// In debug mode it asks at every launch, whatever was counted or chosen.
//
// A failing service throws std::runtime_error from every call of the
// RatingService interface and changes nothing. The accessors below, for
// the headless runner and tests, never throw.
class LocalRatingService final : public RatingService, public Receiver {
public:
    // The store behind `table`, the stage, the system and the text engine
    // must outlive the service's calls; the service may outlive the stage.
    LocalRatingService(Store::Table table, Stage& stage, System& system, const TextEngine& text,
                       std::string appStoreUrl, bool failing);
    ~LocalRatingService() override;

    void start() override;
    void setSignificantEventsUntilPrompt(int count) override;
    void setApplicationId(const std::string& id) override;
    void setDebugMode(bool on) override;
    void setAutoPrompt(bool on) override;
    void setDialogTitle(const std::string& title) override;
    void setDialogMessage(const std::string& message) override;
    void setButtonLabels(const std::string& rate, const std::string& decline, const std::string& later) override;
    // Throws std::logic_error before start().
    void appLaunched() override;

    bool started() const { return started_; }
    int significantEventsUntilPrompt() const { return significantEvents_; }
    const std::string& applicationId() const { return applicationId_; }
    bool debugMode() const { return debugMode_; }
    bool autoPrompt() const { return autoPrompt_; }
    const RatingDialogTexts& dialogTexts() const { return texts_; }

    // From the table, so what a new service on the same file sees.
    int launches() const;
    int launchesSinceLater() const;
    bool rated() const;
    bool declined() const;

    bool dialogShown() const { return dialog_.root != nullptr; }
    // The event names in the order fired, since this service was made.
    const std::vector<std::string>& eventsFired() const { return eventsFired_; }
    // The open dialog's "ratingYes", "ratingNo", "ratingLater", "ratingVeil",
    // "ratingPanel" or the dialog itself ("ratingDialog"); null when the
    // dialog is closed or the name is none of these.
    std::shared_ptr<Node> dialogNode(std::string_view name) const;

private:
    void throwIfFailing(const char* call) const;
    bool promptDue() const;
    void showDialog();
    void closeDialog();
    void fire(Signal<RatingEvent&>& signal, const char* type);

    void ratingYes_tapHandler(PointerEvent& event);
    void ratingNo_tapHandler(PointerEvent& event);
    void ratingLater_tapHandler(PointerEvent& event);
    void ratingVeil_tapHandler(PointerEvent& event);

    Store::Table table_;
    Stage& stage_;
    System& system_;
    const TextEngine& text_;
    std::string appStoreUrl_;
    bool failing_;

    bool started_ = false;
    int significantEvents_ = 7;
    std::string applicationId_;
    bool debugMode_ = false;
    bool autoPrompt_ = true;
    RatingDialogTexts texts_{"Bewertung", "", "Bewerten", "Nein, danke", "Später"};

    RatingDialog dialog_;
    std::vector<std::string> eventsFired_;
};

} // namespace plonkaro
