// Solving: what the round's solve test finds at the start of every frame,
// shown by the calculating badge and acted on by the success timer, and the
// end of the puzzle with its store writes, points, record, stars and result
// box.

#include "PuzzleView.h"

#include "MyCallout.h"
#include "Scoring.h"
#include "StoreKeys.h"
#include "art/PictureLibrary.h"
#include "art/ResultLayout.h"

namespace plonkaro {

namespace {
// How long the device buzzes when the word is solved, ms.
constexpr int kSolvedVibrationMs = 40;
} // namespace

void PuzzleView::checkCleanFloor() {
    switch (round_.checkCleanFloor(playfield_.letters(), playfield_.bodies(), playfield_.fingerDown())) {
    case PuzzleRound::Floor::NotSpelled:
        break;
    case PuzzleRound::Floor::AtRest:
        imgBerechnungen->visible = true;
        // Once running, the timer is left alone: the 2000 ms count from the
        // first frame that passed, whatever the player does meanwhile.
        successTimer.setRepeatCount(1);
        successTimer.tick.bind(this, &PuzzleView::geschafft_clickHandler);
        successTimer.start();
        break;
    case PuzzleRound::Floor::Moving:
        imgBerechnungen->visible = false;
        break;
    }
}

void PuzzleView::geschafft_clickHandler() {
    calloutB->visible = false;
    imgBerechnungen->visible = false;
    context_.scheduler.frame.unbind(this, &PuzzleView::update);
    pressed.unbind(this, &PuzzleView::MausGedrueckt);
    released.unbind(this, &PuzzleView::MausLosgelassen);

    gewonnen();
    buzz(kSolvedVibrationMs);

    containerEndResult = make<Sprite>();
    containerEndResult->name = "containerEndResult";
    worldUIContainer->addChild(containerEndResult);
    auto veil = make<Sprite>();
    veil->graphics().fillRect({0, -20, static_cast<float>(stageWidth()), static_cast<float>(stageHeight())},
                              {0xFFFFFF, 0.8f});
    containerEndResult->addChild(veil);

    round_.stopStopwatch();
    const SolveOutcome outcome =
        recordSolve(context_.store, category_, succeeded, round_.word(), round_.seconds(), context_.random.uniform());

    const float s = static_cast<float>(_scaleFactor);
    std::shared_ptr<Image>& box = outcome.record ? recordwonbox : wonbox;
    box = make<Image>(context_.pictures.get(outcome.record ? "recordwonbox" : "wonbox"));
    box->name = outcome.record ? "recordwonbox" : "wonbox";
    box->setScale(s);
    box->setPosition(SWF_HALF_WIDTH + design::kResultBoxOffset.x * s,
                     SWF_HEIGHT / 3.0f + design::kResultBoxOffset.y * s);
    containerEndResult->addChild(box);

    starsContainer_ = make<Container>();
    starsContainer_->name = "stars";
    worldUIContainer->addChild(starsContainer_);
    addStars(*starsContainer_, outcome.points);
    showResultLabel(outcome.text, *box);
    result_ = PuzzleSnapshot::Result{outcome.text, outcome.stars(), outcome.record};

    successTimer2.tick.bind(this, &PuzzleView::loadNextLevel);
    successTimer2.start();

    destroyWorld();
}

void PuzzleView::addStars(Node& stars, long long points) {
    const float s = static_cast<float>(_scaleFactor);
    const float W = static_cast<float>(SWF_HALF_WIDTH);
    const float top = SWF_HEIGHT / 3.0f;
    for (const StarPlace& place : starPlaces()) {
        // The threshold itself is not enough: a star needs more points than its threshold.
        if (points <= place.threshold) continue;
        auto star = make<Image>(context_.pictures.get("star"));
        star->setScale(s);
        star->setPosition(W + place.offset.x * s, top + place.offset.y * s);
        stars.addChild(star);
    }
}

void PuzzleView::showResultLabel(const std::string& text, const Image& box) {
    const float s = static_cast<float>(_scaleFactor);
    lbl1 = make<Label>(context_.text);
    lbl1->name = "lbl1";
    lbl1->setText(text);
    lbl1->setColor({0x915708, 1});
    lbl1->setAlign(TextAlign::Center);
    // Giving the label the box's width lets the centred text sit in the middle of the box.
    lbl1->setTextWidth(box.width());
    lbl1->setFontSize(42 * s);
    lbl1->setPosition(box.x, box.y + 140 * s);
    worldUIContainer->addChild(lbl1);
}

void PuzzleView::destroyWorld() { playfield_.destroyWorld(); }

} // namespace plonkaro
