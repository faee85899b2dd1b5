// The in-puzzle menu and the sound: background music while the puzzle runs,
// the win jingle when it is solved, and the callout with the sound switch
// and the way back to the category menu.

#include "PuzzleView.h"

#include "MyCallout.h"
#include "StoreKeys.h"
#include "platform/store/Readings.h"

namespace plonkaro {

namespace {
constexpr int kMusicLoops = 20;
} // namespace

void PuzzleView::erfolg() {
    if (soundIsOn()) sndChannel = context_.audio.play(snd, 0, kMusicLoops);
}

void PuzzleView::gewonnen() {
    if (!soundIsOn()) return;
    context_.audio.stop(sndChannel);
    sndChannel3 = context_.audio.play(snd3, 0, 0);
}

void PuzzleView::callout1_clickHandler(PointerEvent&) {
    myCallout->open(*calloutB, false);
    worldUIContainer->tapped.bind(this, &PuzzleView::removecallout);
    myCallout->img1->tapped.bind(this, &PuzzleView::soundManager);
    myCallout->img2->tapped.bind(this, &PuzzleView::backView);
}

// One switch per opening of the menu: the handler unbinds itself.
void PuzzleView::soundManager(PointerEvent&) {
    Store::Batch batch(context_.store); // the switch reads what it writes over
    const std::optional<Json> sound = context_.store.read(keys::kSound);
    const std::string value = sound && sound->is_string() ? sound->get<std::string>() : std::string();
    if (value == keys::kSoundOff) {
        myCallout->img1->setPicture(myCallout->soundAn);
        context_.store.write(keys::kSound, keys::kSoundOn);
        sndChannel = context_.audio.play(snd, 0, kMusicLoops);
    } else if (value == keys::kSoundOn) {
        context_.store.write(keys::kSound, keys::kSoundOff);
        myCallout->img1->setPicture(myCallout->soundAus);
        context_.audio.stop(sndChannel);
    }
    myCallout->img1->tapped.unbind(this, &PuzzleView::soundManager);
}

void PuzzleView::backView(PointerEvent&) {
    abandonPuzzle();
    teardownPlayfield();
    requestInterstitial();
}

void PuzzleView::removecallout(PointerEvent&) { myCallout->close(); }

} // namespace plonkaro
