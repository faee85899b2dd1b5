// Dragging tiles with one finger. The press and release handlers only set
// the finger flag (and count the press); every joint is made, moved and
// dropped by the playfield in the frame loop, before the world step.

#include "PuzzleView.h"

#include "Scoring.h"
#include "StoreKeys.h"
#include "platform/display/Stage.h"

namespace plonkaro {

namespace {
// How long the device buzzes when a tile is taken, ms.
constexpr int kTakenVibrationMs = 12;
} // namespace

void PuzzleView::MausGedrueckt(PointerEvent&) {
    playfield_.setFingerDown(true);
    incrementCounter(context_.store, keys::kPressCount);
}

void PuzzleView::MausLosgelassen(PointerEvent&) { playfield_.setFingerDown(false); }

void PuzzleView::UpdateMouseWorld() { playfield_.UpdateMouseWorld(globalToLocal(context_.stage.pointer())); }

// A tile taken is drawn lifted, over a shadow, and the device buzzes.
void PuzzleView::MausBewegen() {
    if (playfield_.MausBewegen()) buzz(kTakenVibrationMs);
}

void PuzzleView::buzz(int ms) {
    if (soundIsOn()) context_.system.vibrate(ms);
}

} // namespace plonkaro
