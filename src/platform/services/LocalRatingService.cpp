/*
 * Decides at each reported launch whether to ask for a rating, and turns the user's tap into a
 * stored choice and an event. appLaunched() raises the counters in the table, promptDue() judges
 * them together with the settings, and showDialog() puts up the dialog and binds its buttons. The
 * four tap handlers then store what the choice requires, close the dialog and fire the matching
 * signal, in that order. Counters and choices live in the table and are read afresh when needed,
 * while the settings and the event list last as long as the object.
 */
#include "LocalRatingService.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace plonkaro {

namespace {

// Keys of the service's own table.
constexpr const char* kLaunches = "launches";
constexpr const char* kLaunchesSinceLater = "launchesSinceLater";
constexpr const char* kRated = "rated";
constexpr const char* kDeclined = "declined";

// The table may hold anything a damaged or hand-edited file holds; what is
// not a sensible count reads as none.
int readCount(const Store::Table& table, const char* key) {
    // Fractions are cut off and large values clamped: 3.7 reads as 3, -2 as 0 and 1e12 as the
    // largest int. The clamp comes before the cast because converting an out-of-range double to
    // int is undefined behaviour.
    const auto value = table.read(key);
    if (!value || !value->is_number()) return 0;
    const double number = value->get<double>();
    if (!std::isfinite(number) || number <= 0) return 0;
    if (number >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(number);
}

// Strictly a JSON true counts; a missing value, the number 1 or the string "true" reads as false.
bool readFlag(const Store::Table& table, const char* key) {
    const auto value = table.read(key);
    return value && value->is_boolean() && value->get<bool>();
}

// Stays at the largest int instead of overflowing, which would be undefined for a signed int.
int plusOne(int count) { return count < std::numeric_limits<int>::max() ? count + 1 : count; }

} // namespace

LocalRatingService::LocalRatingService(Store::Table table, Stage& stage, System& system, const TextEngine& text,
                                       std::string appStoreUrl, bool failing)
    : table_(std::move(table)),
      stage_(stage),
      system_(system),
      text_(text),
      appStoreUrl_(std::move(appStoreUrl)),
      failing_(failing) {}

LocalRatingService::~LocalRatingService() {
    // Only our own nodes are touched: the stage may be gone. The stage holds
    // the modal node weakly, so dropping the dialog also ends its modality.
    if (dialog_.root) dialog_.root->removeFromParent();
}

void LocalRatingService::throwIfFailing(const char* call) const {
    if (failing_) throw std::runtime_error(std::string("rating service unavailable: ") + call);
}

void LocalRatingService::start() {
    throwIfFailing("start");
    started_ = true;
}

void LocalRatingService::setSignificantEventsUntilPrompt(int count) {
    throwIfFailing("setSignificantEventsUntilPrompt");
    significantEvents_ = count;
}

void LocalRatingService::setApplicationId(const std::string& id) {
    throwIfFailing("setApplicationId");
    applicationId_ = id;
}

void LocalRatingService::setDebugMode(bool on) {
    throwIfFailing("setDebugMode");
    debugMode_ = on;
}

void LocalRatingService::setAutoPrompt(bool on) {
    throwIfFailing("setAutoPrompt");
    autoPrompt_ = on;
}

void LocalRatingService::setDialogTitle(const std::string& title) {
    throwIfFailing("setDialogTitle");
    texts_.title = title;
}

void LocalRatingService::setDialogMessage(const std::string& message) {
    throwIfFailing("setDialogMessage");
    texts_.message = message;
}

void LocalRatingService::setButtonLabels(const std::string& rate, const std::string& decline,
                                         const std::string& later) {
    throwIfFailing("setButtonLabels");
    texts_.rateLabel = rate;
    texts_.declineLabel = decline;
    texts_.laterLabel = later;
}

void LocalRatingService::appLaunched() {
    throwIfFailing("appLaunched");
    if (!started_) throw std::logic_error("rating service: launch reported before start");
    // Written at once: a launch counts even if the program dies right after.
    table_.update([](Store::Table& table) {
        table.write(kLaunches, plusOne(readCount(table, kLaunches)));
        table.write(kLaunchesSinceLater, plusOne(readCount(table, kLaunchesSinceLater)));
    });
    // Judged after the update, so this launch is included: with the default of 7 and six launches
    // counted before, the seventh one asks. A dialog still open from an earlier launch is left as
    // it is.
    if (!dialogShown() && promptDue()) showDialog();
}

int LocalRatingService::launches() const { return readCount(table_, kLaunches); }
int LocalRatingService::launchesSinceLater() const { return readCount(table_, kLaunchesSinceLater); }
bool LocalRatingService::rated() const { return readFlag(table_, kRated); }
bool LocalRatingService::declined() const { return readFlag(table_, kDeclined); }

// Switched-off automatic prompting wins even over debug mode; debug mode in turn skips the stored
// choices and the count. A threshold of zero or less is met by any count.
bool LocalRatingService::promptDue() const {
    if (!autoPrompt_) return false;
    if (debugMode_) return true;
    return !rated() && !declined() && launchesSinceLater() >= significantEvents_;
}

std::shared_ptr<Node> LocalRatingService::dialogNode(std::string_view name) const {
    if (!dialog_.root) return nullptr;
    // The list holds its own references for the search, and the returned copy keeps the node alive
    // after the list is gone. The shadow and the labels are not searched.
    for (const std::shared_ptr<Node>& node :
         {std::shared_ptr<Node>(dialog_.root), std::shared_ptr<Node>(dialog_.veil),
          std::shared_ptr<Node>(dialog_.panel), std::shared_ptr<Node>(dialog_.rateButton),
          std::shared_ptr<Node>(dialog_.declineButton), std::shared_ptr<Node>(dialog_.laterButton)}) {
        if (node->name == name) return node;
    }
    return nullptr;
}

// Laid out for the stage's size and density at this moment. The event comes last, so its listeners
// find the dialog on the stage, modal and with its buttons bound.
void LocalRatingService::showDialog() {
    dialog_ = buildRatingDialog(text_, stage_.width(), stage_.height(), texts_, stage_.density());
    dialog_.rateButton->tapped.bind(this, &LocalRatingService::ratingYes_tapHandler);
    dialog_.declineButton->tapped.bind(this, &LocalRatingService::ratingNo_tapHandler);
    dialog_.laterButton->tapped.bind(this, &LocalRatingService::ratingLater_tapHandler);
    dialog_.veil->tapped.bind(this, &LocalRatingService::ratingVeil_tapHandler);
    stage_.popupLayer().addChild(dialog_.root);
    stage_.setModal(dialog_.root);
    fire(dialogDisplayed, "dialogDisplayed");
}

void LocalRatingService::closeDialog() {
    if (!dialog_.root) return;
    // Modality is lifted only if it is still this dialog's, so another node that has become modal
    // since keeps it.
    if (stage_.modal() == dialog_.root) stage_.clearModal();
    dialog_.root->removeFromParent();
    dialog_ = {};
}

void LocalRatingService::fire(Signal<RatingEvent&>& signal, const char* type) {
    // Recorded before the signal goes out, so a listener reading eventsFired() finds its own event
    // there.
    eventsFired_.emplace_back(type);
    RatingEvent event{type};
    signal.emit(event);
}

void LocalRatingService::ratingYes_tapHandler(PointerEvent& event) {
    (void)event;
    // Stored before the event, so listeners already see rated() as true; the store page opens
    // after they have run.
    table_.write(kRated, true);
    closeDialog();
    fire(rateSelected, "rateSelected");
    system_.openUrl(appStoreUrl_);
}

void LocalRatingService::ratingNo_tapHandler(PointerEvent& event) {
    (void)event;
    table_.write(kDeclined, true);
    closeDialog();
    fire(declineSelected, "declineSelected");
}

void LocalRatingService::ratingLater_tapHandler(PointerEvent& event) {
    (void)event;
    // Restarts the count towards the next prompt but leaves the total in launches() alone. With a
    // threshold of 7 the seventh launch from here asks again.
    table_.write(kLaunchesSinceLater, 0);
    closeDialog();
    fire(laterSelected, "laterSelected");
}

// Stores nothing, so the count stays at the threshold or above: closed at 7 of 7, the next launch
// makes it 8 and asks again.
void LocalRatingService::ratingVeil_tapHandler(PointerEvent& event) {
    (void)event;
    closeDialog();
    fire(dialogCancelled, "dialogCancelled");
}

} // namespace plonkaro
