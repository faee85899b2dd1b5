// Solving: the stopwatch, the solve test at the start of every frame, the
// calculating badge and the success timer, and the end of the puzzle with
// its store writes, points, record, stars and result box.

#include "PuzzleView.h"

#include "MyCallout.h"
#include "Scoring.h"
#include "StoreKeys.h"
#include "HeldTileShadow.h"
#include "art/PictureLibrary.h"
#include "art/ResultLayout.h"

#include <algorithm>

namespace plonkaro {

namespace {
// How long the device buzzes when the word is solved, ms.
constexpr int kSolvedVibrationMs = 40;
} // namespace

void PuzzleView::stoppuhrfunction() { ++zeit; }

void PuzzleView::checkCleanFloor() {
    arraySort.clear();
    for (std::size_t i = 0; i < my_array2.size(); ++i) {
        arraySort.push_back({my_array4[i], my_array2[i]->GetPosition().x});
    }
    std::stable_sort(arraySort.begin(), arraySort.end(),
                     [](const SortEntry& l, const SortEntry& r) { return l.Position < r.Position; });
    my_array3.clear();
    for (const SortEntry& e : arraySort) my_array3.push_back(e.Buchstabe);
    b.clear();
    for (const std::string& letter : my_array3) b += letter;

    if (b != my_str || _mouseDown) return;
    bodiesInBewegung = std::any_of(my_array2.begin(), my_array2.end(), [](b2Body* t) { return t->IsAwake(); });
    if (!bodiesInBewegung) {
        imgBerechnungen->visible = true;
        // Once running, the timer is left alone: the 2000 ms count from the
        // first frame that passed, whatever the player does meanwhile.
        successTimer.setRepeatCount(1);
        successTimer.tick.bind(this, &PuzzleView::geschafft_clickHandler);
        successTimer.start();
    } else {
        imgBerechnungen->visible = false;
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

    stoppuhr.stop();
    const SolveOutcome outcome =
        recordSolve(context_.store, category_, succeeded, my_str, zeit, context_.random.uniform());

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
    result_ = Result{outcome.text, outcome.stars(), outcome.record};

    successTimer2.tick.bind(this, &PuzzleView::loadNextLevel);
    successTimer2.start();

    destroyWorld();
}

void PuzzleView::addStars(Node& stars, long long points) {
    const float s = static_cast<float>(_scaleFactor);
    const float W = static_cast<float>(SWF_HALF_WIDTH);
    const float top = SWF_HEIGHT / 3.0f;
    for (const StarPlace& place : starPlaces()) {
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
    lbl1->setTextWidth(box.width());
    lbl1->setFontSize(42 * s);
    lbl1->setPosition(box.x, box.y + 140 * s);
    worldUIContainer->addChild(lbl1);
}

void PuzzleView::destroyWorld() {
    b2World* w = world();
    if (!w) return;
    _mouseJoint = nullptr;
    _mouseJoint2 = nullptr;
    heldShadow_->fallUnder(nullptr);
    for (b2Body* body = w->GetBodyList(); body;) {
        b2Body* next = body->GetNext();
        w->DestroyBody(body);
        body = next;
    }
    my_array2.clear();
    tileSlots = {};
    _groundBody = _groundBody2 = _groundBody3 = _groundBody4 = jointAnchor_ = nullptr;
    worldUIContainer->world.reset();
}

} // namespace plonkaro
