#include "MarvoltHomeView.h"

#include "CategoryReset.h"
#include "CompletionNotice.h"
#include "StoreKeys.h"
#include "TileFaces.h"
#include "WordPicker.h"
#include "art/DesignUnits.h"
#include "art/PictureLibrary.h"
#include "config/BuildConfig.h"
#include "platform/display/Stage.h"
#include "platform/runtime/System.h"
#include "platform/store/Readings.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Spacer.h"

namespace plonkaro {

namespace {

using TapHandler = void (MarvoltHomeView::*)(PointerEvent&);
using TimerHandler = void (MarvoltHomeView::*)();

// Per category 1 to 4: the tap on box or progress text, the end of the
// loading second, and forward on the completion notice.
constexpr std::array<TapHandler, 4> kTapHandlers{
    &MarvoltHomeView::button1_clickHandler, &MarvoltHomeView::button2_clickHandler,
    &MarvoltHomeView::button5_clickHandler, &MarvoltHomeView::button6_clickHandler};
constexpr std::array<TimerHandler, 4> kLoadingHandlers{&MarvoltHomeView::loadLevels, &MarvoltHomeView::loadLevels3,
                                                       &MarvoltHomeView::loadLevels5, &MarvoltHomeView::loadLevels7};
constexpr std::array<TapHandler, 4> kForwardHandlers{&MarvoltHomeView::loadLevels2, &MarvoltHomeView::loadLevels4,
                                                     &MarvoltHomeView::loadLevels6, &MarvoltHomeView::loadLevels8};

constexpr double kLoadingMs = 1000;

std::size_t at(int category) { return static_cast<std::size_t>(category - 1); }

} // namespace

MarvoltHomeView::MarvoltHomeView(ViewContext& context)
    : View(context.stage.width(), context.stage.height()), context_(context) {
    title = "HomeView";
    actionBarVisible = false;
    destructionPolicy = DestructionPolicy::Auto;
    setBackgroundColor(0x1A1A1A);

    // The layout's content, beneath everything the set-up adds.
    const float s = static_cast<float>(stageHeight()) / design::kMenuDesignHeight;
    // The background and the band are wider than the stage: only the part
    // the stage shows is painted (a view sliding in or out covers the rest).
    const PictureRef backdrop = context_.pictures.get("homeBackground");
    const float backdropScale = std::max(s, static_cast<float>(stageWidth()) / backdrop->width);
    background_ = make<Image>(context_.pictures.cropped(
        "homeBackground", static_cast<float>(stageWidth()) / backdropScale, backdrop->height));
    background_->setScale(backdropScale);
    addChild(background_);
    const PictureRef band = context_.pictures.get("recta");
    const float bandScale = std::max(s, static_cast<float>(stageWidth()) / band->width);
    recta = make<Image>(context_.pictures.cropped("recta", static_cast<float>(stageWidth()) / bandScale, band->height));
    recta->name = "recta";
    recta->scaleX = bandScale;
    recta->scaleY = s;
    addChild(recta);
    myImage4 = make<Image>(context_.pictures.get("myImage4"));
    myImage4->name = "myImage4";
    myImage4->setScale(s);
    myImage4->setPosition(static_cast<float>(stageWidth()) - (myImage4->picture()->width + 20) * s, 25 * s);
    myImage4->tapped.bind(this, &MarvoltHomeView::callout3_clickHandler);
    addChild(myImage4);

    LoadingTimer = std::make_unique<Timer>(context_.scheduler, kLoadingMs);
    ownTimer(*LoadingTimer);
    addedToStage.bind(this, &MarvoltHomeView::view1_creationCompleteHandler);
    backKeyPressed.bind(this, &MarvoltHomeView::view1_viewDeactivateHandler);
}

namespace {

// The defaults of every creation of the menu, in their order: a total with
// no number in it is stored as 0 (the player never sees "NaN"), then the
// points, "active", the sound and the solved lists. One update: read and
// written in one transaction, and made again on what the store holds should
// it be unable to save now.
void writeMenuDefaults(Store& store) {
    const std::optional<Json> total = store.read(keys::kTotalPoints);
    if (!(isSet(total) && readInt(total))) store.write(keys::kTotalPoints, 0);
    for (const Category& c : categories()) {
        if (!isSet(store.read(c.pointsKey))) store.write(c.pointsKey, 0);
    }
    store.write(keys::kActive, "yes");
    if (!isSet(store.read(keys::kSound))) store.write(keys::kSound, keys::kSoundOn);
    for (const Category& c : categories()) {
        if (!isSet(store.read(c.solvedKey))) store.write(c.solvedKey, Json::array());
    }
}

} // namespace

void MarvoltHomeView::view1_creationCompleteHandler() {
    Store& store = context_.store;
    // The labels show what the store holds once the defaults are written.
    store.update(writeMenuDefaults);
    containerEndResult = make<Container>();
    containerEndResult->name = "containerEndResult";
    addChild(containerEndResult);
    const float s = static_cast<float>(context_.stage.height()) / design::kMenuDesignHeight;
    _scaleFactor = s;

    for (const Category& c : categories()) {
        auto label = make<Label>(context_.text);
        label->name = c.progressLabel;
        label->setFontSize(42 * s);
        label->setBold(true);
        label->setAlign(TextAlign::Center);
        label->setColor({c.color, 1});
        progress(c.number) = label;
    }

    lblPunkte = make<Label>(context_.text);
    lblPunkte->name = "lblPunkte";
    const std::optional<Json> total = store.read(keys::kTotalPoints);
    const std::optional<double> totalValue = isSet(total) ? readInt(total) : std::nullopt;
    lblPunkte->setText(totalValue ? formatWhole(*totalValue) : "0");

    punkteScore = make<Image>(context_.pictures.get("punkteScore"));
    punkteScore->name = "punkteScore";
    punkteScore->setScale(s - 0.3f);
    punkteScore->setPosition(15 * s, 20 * s);
    containerEndResult->addChild(punkteScore);

    lblPunkte->setFontSize(28 * s);
    lblPunkte->setAlign(TextAlign::Left);
    lblPunkte->setBold(true);
    lblPunkte->setColor({0x996600, 1});
    lblPunkte->setPosition(punkteScore->x + 76 * s, punkteScore->y + punkteScore->height() / 1.7f);
    lblPunkte->setMaxWidth(static_cast<float>(stageWidth()) - lblPunkte->x);
    addChild(lblPunkte);

    auto makeBox = [&](const Category& c, const char* picture, float px) {
        auto image = make<Image>(context_.pictures.get(picture));
        image->name = c.boxField;
        image->setScale(s - 0.3f);
        image->setPosition(px, 150 * s);
        image->tapped.bind(this, kTapHandlers[at(c.number)]);
        return image;
    };
    // Each box stands 30·s to the right of the one before it.
    auto xAfter = [&](int number) {
        if (number == 1) return 15 * s;
        const Image& before = *box(number - 1);
        return before.x + before.width() + 30 * s;
    };
    for (const Category& c : categories()) box(c.number) = makeBox(c, c.boxPicture, xAfter(c.number));

    for (const Category& c : categories()) {
        Label& label = *progress(c.number);
        Image& plain = *box(c.number);
        label.setPosition(plain.x, plain.y + plain.height() / 2);
        label.setTextWidth(plain.width());
        label.tapped.bind(this, kTapHandlers[at(c.number)]);
        // A value that is not a list of words counts as no progress.
        if (const auto solved = readTextList(store.read(c.solvedKey))) {
            label.setText(std::to_string(solved->size()) + " / 50");
            if (isSolvedListComplete(*solved)) box(c.number) = makeBox(c, c.solvedBoxPicture, xAfter(c.number));
        } else {
            label.setText("0 / 50");
        }
    }

    // Cities first, animals last: the animals box lies on top where boxes overlap.
    auto row = make<Container>();
    for (int n = 4; n >= 1; --n) row->addChild(box(n));
    grouper = make<Container>();
    grouper->name = "grouper";
    grouper->addChild(row);
    for (int n = 1; n <= 4; ++n) grouper->addChild(progress(n));
    const Image& cities = *box(4);
    auto end = make<Spacer>(10 * s, 1);
    end->setPosition(cities.x + cities.width() + 100 * s, 0);
    grouper->addChild(end);

    scroller_ = make<Scroller>(context_.scheduler, static_cast<float>(stageWidth()), static_cast<float>(stageHeight()));
    scroller_->name = "scroller";
    scroller_->setViewport(grouper);
    addChild(scroller_);
}

void MarvoltHomeView::callout3_clickHandler(PointerEvent&) { context_.system.openUrl(build::kSocialPageUrl); }

// The back key in the menu ends the program at once, whatever the stack holds.
void MarvoltHomeView::view1_viewDeactivateHandler(BackKeyEvent&) { context_.system.quit(); }

void MarvoltHomeView::button1_clickHandler(PointerEvent&) { tap(1); }
void MarvoltHomeView::button2_clickHandler(PointerEvent&) { tap(2); }
void MarvoltHomeView::button5_clickHandler(PointerEvent&) { tap(3); }
void MarvoltHomeView::button6_clickHandler(PointerEvent&) { tap(4); }
void MarvoltHomeView::loadLevels() { loadingDone(1); }
void MarvoltHomeView::loadLevels3() { loadingDone(2); }
void MarvoltHomeView::loadLevels5() { loadingDone(3); }
void MarvoltHomeView::loadLevels7() { loadingDone(4); }
void MarvoltHomeView::loadLevels2(PointerEvent&) { forward(1); }
void MarvoltHomeView::loadLevels4(PointerEvent&) { forward(2); }
void MarvoltHomeView::loadLevels6(PointerEvent&) { forward(3); }
void MarvoltHomeView::loadLevels8(PointerEvent&) { forward(4); }

void MarvoltHomeView::tap(int number) {
    const auto solved = readTextList(context_.store.read(category(number).solvedKey));
    if (solved && isSolvedListComplete(*solved)) {
        showNotice(number);
    } else {
        launch(number);
    }
}

void MarvoltHomeView::hideMenu() {
    for (auto& b : boxes_) b->visible = false;
    myImage4->visible = false;
    for (auto& l : progress_) l->visible = false;
}

void MarvoltHomeView::launch(int number) {
    hideMenu();
    showLoading();
    startLoadingTimer(number);
}

void MarvoltHomeView::showLoading() {
    uiCompLoading = make<Container>();
    uiCompLoading->name = "uiCompLoading";
    uiCompLoading->setPosition(static_cast<float>(stageWidth()) / 2, static_cast<float>(stageHeight()) / 2);
    addChild(uiCompLoading);
    loaderBarney = make<Image>(context_.pictures.get("loading"));
    loaderBarney->name = "loaderBarney";
    loaderBarney->setScale(_scaleFactor);
    uiCompLoading->addChild(loaderBarney);
    context_.scheduler.frame.bind(this, &MarvoltHomeView::spinLoader);
}

void MarvoltHomeView::spinLoader() {
    if (loaderBarney) loaderBarney->setFrame(loaderBarney->frame() + 1);
    // While the player watches the spinner, the letter faces of the puzzle
    // to come are painted, one a frame, so that it starts at once.
    if (facesPrepared_ < 26) {
        const std::string letter = std::string("Buchstabe") + static_cast<char>('A' + facesPrepared_++);
        context_.tileFaces.prepare(*context_.pictures.get(letter),
                                   static_cast<float>(design::puzzleScale(context_.stage.width())));
    }
}

void MarvoltHomeView::startLoadingTimer(int number) {
    loadingCategory_ = number;
    LoadingTimer->tick.bind(this, kLoadingHandlers[at(number)]);
    LoadingTimer->setRepeatCount(1);
    LoadingTimer->start();
}

void MarvoltHomeView::loadingDone(int number) {
    LoadingTimer->tick.unbind(this, kLoadingHandlers[at(number)]);
    LoadingTimer->stop();
    // The timer serves one launch per menu; it goes after this tick, not in it.
    context_.navigator.pushView(category(number).puzzleView);
}

void MarvoltHomeView::showNotice(int number) {
    if (!square) square = make<Sprite>();
    square->name = "square";
    // Drawn again on every opening, over what is there: a reopened notice
    // is a little denser.
    square->graphics().fillRect({-x, -y, static_cast<float>(stageWidth()), static_cast<float>(stageHeight())},
                                {0xFFFFFF, 0.8f});
    if (category(number).noticeToFront) setChildIndex(*containerEndResult, numChildren() - 1);
    square->setPosition(0, 0);
    containerEndResult->addChild(square);

    const float W = static_cast<float>(stageWidth());
    const float H = static_cast<float>(stageHeight());
    const float s = _scaleFactor;
    const CompletionNotice notice = addCompletionNotice(
        *this, context_.pictures,
        {{W / 2 - 160 * s, H / 2 - 114 * s}, {W / 2 - 170 * s, H / 2 + 15 * s}, {W / 2 + 60 * s, H / 2 + 15 * s}}, s);
    img2 = notice.img2;
    img3 = notice.img3;
    img4 = notice.img4;
    img3->tapped.bind(this, &MarvoltHomeView::removeHinweis);
    img4->tapped.bind(this, kForwardHandlers[at(number)]);
    noticeCategory_ = number;
    grouper->visible = false;
    lblPunkte->visible = false;
}

void MarvoltHomeView::closeNotice() {
    containerEndResult->removeChild(*square);
    img3->tapped.unbind(this, &MarvoltHomeView::removeHinweis);
    for (TapHandler handler : kForwardHandlers) img4->tapped.unbind(this, handler);
    img2->removeFromParent();
    img3->removeFromParent();
    img4->removeFromParent();
}

void MarvoltHomeView::removeHinweis(PointerEvent&) {
    closeNotice();
    grouper->visible = true;
    lblPunkte->visible = true;
    noticeCategory_ = 0;
}

void MarvoltHomeView::forward(int number) {
    closeNotice();
    hideMenu();
    showLoading();
    resetCategory(context_.store, category(number));
    startLoadingTimer(number);
}

std::vector<NamedControl> MarvoltHomeView::controls() {
    std::vector<NamedControl> list;
    auto add = [&](const std::string& controlName, const std::shared_ptr<Node>& node) {
        if (node) list.push_back({controlName, node.get()});
    };
    for (const Category& c : categories()) add(c.boxField, box(c.number));
    for (const Category& c : categories()) add(c.progressLabel, progress(c.number));
    add("lblPunkte", lblPunkte);
    add("punkteScore", punkteScore);
    add("myImage4", myImage4);
    add("img2", img2);
    add("img3", img3);
    add("img4", img4);
    return list;
}

std::vector<std::pair<std::string, const Label*>> MarvoltHomeView::labels() const {
    std::vector<std::pair<std::string, const Label*>> list;
    if (lblPunkte) list.emplace_back("lblPunkte", lblPunkte.get());
    for (const Category& c : categories()) {
        const auto& label = progress_[at(c.number)];
        if (label) list.emplace_back(c.progressLabel, label.get());
    }
    return list;
}

int MarvoltHomeView::veilLayers() const { return square ? static_cast<int>(square->graphics().shapes().size()) : 0; }

} // namespace plonkaro
