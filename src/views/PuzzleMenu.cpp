// The in-puzzle menu and the sound: background music while the puzzle runs,
// the win jingle when it is solved, and the callout with the sound switch
// and the way back to the category menu.

#include "PuzzleView.h"

#include "MyCallout.h"
#include "StoreKeys.h"
#include "platform/store/Readings.h"

#include <memory>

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
    // The switch reads what it writes over, in one update; the picture and
    // the music follow what it found.
    // Only the first run of the change (see Store::update) says what was found.
    auto found = std::make_shared<std::optional<std::string>>();
    context_.store.update([found](Store& store) {
        const std::optional<Json> sound = store.read(keys::kSound);
        const std::string value = sound && sound->is_string() ? sound->get<std::string>() : std::string();
        if (value == keys::kSoundOff) {
            store.write(keys::kSound, keys::kSoundOn);
        } else if (value == keys::kSoundOn) {
            store.write(keys::kSound, keys::kSoundOff);
        }
        if (!*found) *found = value;
    });
    if (**found == keys::kSoundOff) {
        myCallout->img1->setPicture(myCallout->soundAn);
        sndChannel = context_.audio.play(snd, 0, kMusicLoops);
    } else if (**found == keys::kSoundOn) {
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
