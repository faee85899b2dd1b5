/*
 * Builds the parts of the game around one scheduler and one stage, and turns input and lifecycle
 * calls into events. Each such call first lets the stage, navigator or system react, then reports
 * the event done to the scheduler, whose hook is `afterEvent`. Views read everything through one
 * shared context, so construction and teardown order matter, and `start` has to come after
 * construction.
 */
#include "Program.h"

#include "SavingNotice.h"

#include "config/BuildConfig.h"
#include "art/PictureLibrary.h"
#include "art/SoundLibrary.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/audio/SilentAudio.h"
#include "platform/raster/Text.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/LocalRatingService.h"
#include "platform/store/Store.h"
#include "platform/runtime/System.h"
#include "views/TileFaces.h"
#include "views/ViewClasses.h"

namespace plonkaro {

namespace {
constexpr const char* kRatingTable = "rating";
} // namespace

Program::Program(ProgramOptions options, System& system)
    : system_(system), stage_(options.stageWidth, options.stageHeight, options.stageDensity), random_(options.seed) {
    text_ = std::make_unique<TextEngine>();
    pictures_ = std::make_unique<PictureLibrary>();
    sounds_ = std::make_unique<SoundLibrary>();
    tileFaces_ = std::make_unique<TileFaces>(*text_);
    store_ = options.store ? std::move(options.store) : std::make_unique<Store>(nullptr);
    std::unique_ptr<Audio> output = options.audio ? std::move(options.audio) : std::make_unique<SilentAudio>();
    // Sounds are timed by the scheduler's clock, not the wall clock. The lambda holds `this`,
    // which stays valid because a Program can't be copied.
    audio_ = std::make_unique<RecordingAudio>(std::move(output), [this] { return scheduler_.now(); });
    ads_ = std::make_unique<LocalAdService>(stage_, pictures_->get("houseBanner"), system_, build::kSocialPageUrl,
                                            options.failAds);
    rating_ = std::make_unique<LocalRatingService>(store_->table(kRatingTable), stage_, system_, *text_,
                                                   build::kAppStoreUrl, options.failRating);
    // The view classes keep a reference to the context, which needs the
    // navigator: the navigator is made first, the context right after it,
    // and no view is made before start().
    app_ = std::make_unique<Quendrel>(stage_, scheduler_, Navigator::ViewClasses{},
                                      Quendrel::Services{system_, *audio_, *ads_, *rating_});
    context_ =
        std::make_unique<ViewContext>(ViewContext{stage_, scheduler_, app_->navigator(), *store_, *audio_, system_,
                                                  *ads_, random_, *text_, *pictures_, *sounds_, *tileFaces_});
    // Replaces the empty view classes given to the constructor above; `start` names its first view
    // by string and needs the real ones.
    app_->navigator().setViewClasses(viewClasses(*context_));
    savingNotice_ = std::make_unique<SavingNotice>(stage_, *text_, *store_);
    // Set last, since the hook dereferences `app_` and `savingNotice_`.
    scheduler_.setAfterEvent([this] { afterEvent(); });
}

Program::~Program() {
    // Cleared first, so that nothing during teardown can run the hook on the objects reset below.
    scheduler_.setAfterEvent(nullptr);
    savingNotice_.reset();
    app_.reset(); // views go first: they hold references to everything else
}

void Program::start() {
    app_->createUserInterface();
    app_->creationCompleteHandler();
    // Start-up doesn't pass through `eventDone`, so the hook's work is done by hand.
    afterEvent();
}

// Flush comes first: the notice then moves its strip above whatever views the flush has added.
void Program::afterEvent() {
    app_->navigator().flush();
    savingNotice_->update();
}

void Program::pointerDown(Vec2 p) {
    stage_.pointerDown(p);
    scheduler_.eventDone();
}

void Program::pointerMove(Vec2 p) {
    stage_.pointerMove(p);
    scheduler_.eventDone();
}

void Program::pointerUp(Vec2 p) {
    stage_.pointerUp(p);
    scheduler_.eventDone();
}

void Program::pointer(PointerAction action, Vec2 p) {
    switch (action) {
    case PointerAction::Down:
        pointerDown(p);
        break;
    case PointerAction::Move:
        pointerMove(p);
        break;
    case PointerAction::Up:
        pointerUp(p);
        break;
    // No input, so no event is reported either.
    case PointerAction::None:
        break;
    }
}

void Program::backKey() {
    app_->navigator().backKey();
    scheduler_.eventDone();
}

void Program::deactivate() {
    // Once started, this reaches `Quendrel::onDeactivateApp`, which pushes the menu; the flush
    // after the event carries that out.
    system_.deactivated.emit();
    scheduler_.eventDone();
}

void Program::activate() {
    system_.activated.emit();
    scheduler_.eventDone();
}

} // namespace plonkaro
