#pragma once

#include "Quendrel.h"
#include "platform/audio/Sound.h"
#include "platform/display/Stage.h"
#include "platform/runtime/PointerAction.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Scheduler.h"
#include "views/ViewContext.h"

#include <cstdint>
#include <memory>

namespace plonkaro {

class LocalAdService;
class LocalRatingService;
class PictureLibrary;
class RecordingAudio;
class SavingNotice;
class SoundLibrary;
class Store;
class TextEngine;
class TileFaces;

struct ProgramOptions {
    // The player's store, opened by whoever runs the program (a SQLite file
    // on the desktop, documents in a browser); none: a store in memory.
    std::unique_ptr<Store> store;
    int stageWidth = 1280;
    int stageHeight = 720;
    // Stage pixels per density-independent pixel: what the platform sizes
    // for a finger (the banner strip, the rating dialog's buttons).
    float stageDensity = 1;
    std::uint64_t seed = 1;
    bool failAds = false;         // the advertising service throws on every call
    bool failRating = false;      // the rating service throws on every call
    std::unique_ptr<Audio> audio; // the sound output; none: silent
};

// The whole program on a given system, without a window: the clock, the
// stage, the store, sound, services, art and the application object. The
// desktop game and the headless runner each drive one: they feed it time
// and input and draw its stage.
class Program {
public:
    Program(ProgramOptions options, System& system);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Shows the first view and runs the application's start-up.
    void start();

    // Input and lifecycle, each run as one event: the navigator carries out
    // what the handlers asked for when they have returned.
    void pointerDown(Vec2 stagePoint);
    void pointerMove(Vec2 stagePoint);
    void pointerUp(Vec2 stagePoint);
    // One of the three above, as the shell's pointer input read it.
    void pointer(PointerAction action, Vec2 stagePoint);
    void backKey();
    void deactivate();
    void activate();

    Scheduler& scheduler() { return scheduler_; }
    Stage& stage() { return stage_; }
    Store& store() { return *store_; }
    Navigator& navigator() { return app_->navigator(); }
    Random& random() { return random_; }
    System& system() { return system_; }
    RecordingAudio& audio() { return *audio_; }
    LocalAdService& ads() { return *ads_; }
    LocalRatingService& rating() { return *rating_; }
    const TextEngine& text() const { return *text_; }
    const PictureLibrary& pictures() const { return *pictures_; }
    ViewContext& viewContext() { return *context_; }
    const SavingNotice& savingNotice() const { return *savingNotice_; }

private:
    void afterEvent();

    System& system_;
    Scheduler scheduler_;
    Stage stage_;
    Random random_;
    std::unique_ptr<TextEngine> text_;
    std::unique_ptr<PictureLibrary> pictures_;
    std::unique_ptr<SoundLibrary> sounds_;
    std::unique_ptr<TileFaces> tileFaces_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<RecordingAudio> audio_;
    std::unique_ptr<LocalAdService> ads_;
    std::unique_ptr<LocalRatingService> rating_;
    std::unique_ptr<ViewContext> context_;
    std::unique_ptr<Quendrel> app_;
    std::unique_ptr<SavingNotice> savingNotice_;
};

} // namespace plonkaro
