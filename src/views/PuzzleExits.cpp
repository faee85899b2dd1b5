// The ways out of a puzzle: the result's back and next buttons, the
// completion notice with close and forward, the back key and the loss of
// focus. Each stops what still runs and releases the playfield.

#include "PuzzleView.h"

#include "CategoryReset.h"
#include "CompletionNotice.h"
#include "MyCallout.h"
#include "StoreKeys.h"
#include "art/PictureLibrary.h"
#include "config/BuildConfig.h"
#include "platform/audio/Sound.h"
#include "platform/services/AdService.h"
#include "platform/store/Readings.h"
#include "platform/ui/Navigator.h"

#include <exception>

namespace plonkaro {

void PuzzleView::requestInterstitial() {
    try {
        context_.ads.loadInterstitial(build::kInterstitialUnitId);
    } catch (const std::exception&) {
        // No advertisement this time; the menu comes all the same.
    }
}

bool PuzzleView::soundIsOn() const {
    const std::optional<Json> sound = context_.store.read(keys::kSound);
    return sound && sound->is_string() && sound->get<std::string>() == keys::kSoundOn;
}

void PuzzleView::stopMusicIfOn() {
    if (soundIsOn()) context_.audio.stop(sndChannel);
}

void PuzzleView::teardownPlayfield() {
    if (containerbg) {
        containerbg->removeChildren();
        containerbg->removeFromParent();
    }
    if (worldUIContainer) worldUIContainer->removeChildren();
    destroyWorld();
    containerbg.reset();
    worldUIContainer.reset();
    container.reset();
    context_.system.reclaimMemory();
}

void PuzzleView::popToHome() {
    context_.navigator.popView();
    context_.navigator.pushView("MarvoltHomeView");
}

void PuzzleView::loadNextLevel() {
    stopMusicIfOn();
    context_.store.write(keys::kResultButtonsShown, 1);
    successTimer2.stop();
    context_.system.deactivated.unbind(this, &PuzzleView::deactivateApp);
    context_.system.activated.unbind(this, &PuzzleView::activateApp);
    const float s = static_cast<float>(_scaleFactor);

    _backwards = make<Image>(context_.pictures.get("buttonbackwards"));
    _backwards->name = "_backwards";
    _backwards->setScale(s);
    _backwards->setPosition(50 * s, SWF_HEIGHT / 3.0f);
    containerEndResult->addChild(_backwards);

    _tryagain = make<Image>(context_.pictures.get("buttonforward2"));
    _tryagain->name = "_tryagain";
    _tryagain->setScale(s);
    _tryagain->setPosition(2.0f * SWF_HALF_WIDTH - _tryagain->width() - 50 * s, SWF_HEIGHT / 3.0f);
    containerEndResult->addChild(_tryagain);

    _backwards->tapped.bind(this, &PuzzleView::loadMenu);
    _tryagain->tapped.bind(this, &PuzzleView::loadAgain);
}

void PuzzleView::loadMenu(PointerEvent&) {
    stopMusicIfOn();
    teardownPlayfield();
    popToHome();
    requestInterstitial();
}

void PuzzleView::loadAgain(PointerEvent&) {
    stopMusicIfOn();
    teardownPlayfield();
    context_.navigator.popView();
    context_.navigator.pushView(category_.puzzleView);
}

// Shown by the picker instead of a word when the category is finished.
void PuzzleView::showCompletionNotice() {
    const float W = static_cast<float>(SWF_HALF_WIDTH);
    const float H = static_cast<float>(SWF_HEIGHT);
    // Categories 2 to 4 keep the notice at its natural size, in pixels.
    const float s = category_.puzzleNoticeScaled ? static_cast<float>(_scaleFactor) : 1.0f;

    square = make<Sprite>();
    square->name = "square";
    square->graphics().fillRect({-x, -y, 2 * W, H + 180}, {0xFFFFFF, 0.6f});
    containerEndResult = make<Sprite>();
    containerEndResult->name = "containerEndResult";
    addChild(containerEndResult);
    containerEndResult->addChild(square);

    const CompletionNotice notice = addCompletionNotice(
        *this, context_.pictures,
        {{W - 160 * s, H / 2 - 114 * s}, {W - 190 * s, H / 2 + 35 * s}, {W + 60 * s, H / 2 + 35 * s}}, s);
    img2 = notice.img2;
    img3 = notice.img3;
    img4 = notice.img4;
    img3->tapped.bind(this, &PuzzleView::removeHinweis);
    img4->tapped.bind(this, &PuzzleView::playAgain);
}

// Close and forward on the notice first stop everything and release the
// playfield; nothing is written.
void PuzzleView::leaveNotice() {
    stopMusicIfOn();
    context_.scheduler.frame.unbind(this, &PuzzleView::update);
    pressed.unbind(this, &PuzzleView::MausGedrueckt);
    released.unbind(this, &PuzzleView::MausLosgelassen);
    destroyWorld();
    successTimer.stop();
    successTimer2.stop();
    context_.system.deactivated.unbind(this, &PuzzleView::deactivateApp);
    context_.system.activated.unbind(this, &PuzzleView::activateApp);
    teardownPlayfield();
}

void PuzzleView::removeHinweis(PointerEvent&) {
    leaveNotice();
    popToHome();
}

void PuzzleView::playAgain(PointerEvent&) {
    leaveNotice();
    resetCategory(context_.store, category_);
    popToHome();
}

// What the back key, a loss of focus and the menu's back picture all stop:
// the music, the menu, the stopwatch, a running success timer (so the
// puzzle is not scored), the frame loop and the focus handlers.
void PuzzleView::abandonPuzzle() {
    stopMusicIfOn();
    myCallout->close();
    round_.stopStopwatch();
    successTimer.stop();
    context_.scheduler.frame.unbind(this, &PuzzleView::update);
    context_.system.deactivated.unbind(this, &PuzzleView::deactivateApp);
    context_.system.activated.unbind(this, &PuzzleView::activateApp);
}

// The back key: the navigator's own back action follows and shows the menu.
void PuzzleView::view1_viewDeactivateHandler(BackKeyEvent&) { abandonPuzzle(); }

// The application shell shows a new menu on the same loss of focus.
void PuzzleView::deactivateApp() {
    abandonPuzzle();
    teardownPlayfield();
}

void PuzzleView::activateApp() {}

} // namespace plonkaro
