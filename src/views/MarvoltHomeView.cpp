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

constexpr double kLoadingMs = 1000;

} // namespace

MarvoltHomeView::MarvoltHomeView(ViewContext& context)
    : View(context.stage.width(), context.stage.height()), context_(context) {
    title = "HomeView";
    actionBarVisible = false;
    destructionPolicy = DestructionPolicy::Auto;
    setBackgroundColor(0x1A1A1A);
    for (const Category& c : categories()) handlers_.push_back(std::make_unique<CategoryHandlers>(*this, c));
    boxes_.resize(categories().size());
    progress_.resize(categories().size());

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
    // The labels show what the store holds once the defaults are written.
    context_.store.update(writeMenuDefaults);
    _scaleFactor = static_cast<float>(context_.stage.height()) / design::kMenuDesignHeight;
    addTotals();
    addBoxes();
    addRow();
}

// The points badge in containerEndResult and the total beside it.
void MarvoltHomeView::addTotals() {
    const float s = _scaleFactor;
    containerEndResult = make<Container>();
    containerEndResult->name = "containerEndResult";
    addChild(containerEndResult);

    lblPunkte = make<Label>(context_.text);
    lblPunkte->name = "lblPunkte";
    const std::optional<Json> total = context_.store.read(keys::kTotalPoints);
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
}

std::shared_ptr<Image> MarvoltHomeView::makeBox(const Category& c, const char* picture, float px) {
    auto image = make<Image>(context_.pictures.get(picture));
    image->name = c.boxField;
    image->setScale(_scaleFactor - 0.3f);
    image->setPosition(px, 150 * _scaleFactor);
    image->tapped.bind(&handlers(c), &CategoryHandlers::clickHandler);
    return image;
}

float MarvoltHomeView::xAfter(const Category& c) const {
    const float s = _scaleFactor;
    if (at(c) == 0) return 15 * s;
    const Image& before = *boxes_[at(c) - 1];
    return before.x + before.width() + 30 * s;
}

// Each category's box and its progress text across it; a finished
// category's box is drawn in its solved picture.
void MarvoltHomeView::addBoxes() {
    const float s = _scaleFactor;
    for (const Category& c : categories()) {
        auto label = make<Label>(context_.text);
        label->name = c.progressLabel;
        label->setFontSize(42 * s);
        label->setBold(true);
        label->setAlign(TextAlign::Center);
        label->setColor({c.color, 1});
        progress(c) = label;
    }
    for (const Category& c : categories()) box(c) = makeBox(c, c.boxPicture, xAfter(c));

    for (const Category& c : categories()) {
        Label& label = *progress(c);
        Image& plain = *box(c);
        label.setPosition(plain.x, plain.y + plain.height() / 2);
        label.setTextWidth(plain.width());
        label.tapped.bind(&handlers(c), &CategoryHandlers::clickHandler);
        // A value that is not a list of words counts as no progress.
        if (const auto solved = readTextList(context_.store.read(c.solvedKey))) {
            label.setText(std::to_string(solved->size()) + " / 50");
            if (isSolvedListComplete(*solved)) box(c) = makeBox(c, c.solvedBoxPicture, xAfter(c));
        } else {
            label.setText("0 / 50");
        }
    }
}

// The boxes and their texts in grouper, scrolled sideways.
void MarvoltHomeView::addRow() {
    const float s = _scaleFactor;
    // The last box first, the first last: the first box lies on top where
    // boxes overlap.
    auto row = make<Container>();
    for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it) row->addChild(*it);
    grouper = make<Container>();
    grouper->name = "grouper";
    grouper->addChild(row);
    for (const auto& label : progress_) grouper->addChild(label);
    // The scrolling ends 110·s past the right edge of the last box.
    const Image& last = *boxes_.back();
    auto end = make<Spacer>(10 * s, 1);
    end->setPosition(last.x + last.width() + 100 * s, 0);
    grouper->addChild(end);

    scroller_ = make<Scroller>(context_.scheduler, static_cast<float>(stageWidth()), static_cast<float>(stageHeight()));
    scroller_->name = "scroller";
    scroller_->setViewport(grouper);
    addChild(scroller_);
}

void MarvoltHomeView::callout3_clickHandler(PointerEvent&) { context_.system.openUrl(build::kSocialPageUrl); }

// The back key in the menu ends the program at once, whatever the stack holds.
void MarvoltHomeView::view1_viewDeactivateHandler(BackKeyEvent&) { context_.system.quit(); }

void CategoryHandlers::clickHandler(PointerEvent&) { menu_.tap(category_); }
void CategoryHandlers::loadingHandler() { menu_.loadingDone(category_); }
void CategoryHandlers::forwardHandler(PointerEvent&) { menu_.forward(category_); }

void MarvoltHomeView::tap(const Category& c) {
    const auto solved = readTextList(context_.store.read(c.solvedKey));
    if (solved && isSolvedListComplete(*solved)) {
        showNotice(c);
    } else {
        launch(c);
    }
}

// Hides the pieces one by one and leaves grouper and lblPunkte as they are. The points therefore
// stay in view during a plain launch, but remain hidden after forward, because showNotice hid
// them.
void MarvoltHomeView::hideMenu() {
    for (auto& b : boxes_) b->visible = false;
    myImage4->visible = false;
    for (auto& l : progress_) l->visible = false;
}

void MarvoltHomeView::launch(const Category& c) {
    hideMenu();
    showLoading();
    startLoadingTimer(c);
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
    // Runs on each frame from now on. Nothing in this class unbinds it; it relies on the navigator
    // dropping the view's frame handlers when the view is covered.
    context_.scheduler.frame.bind(this, &MarvoltHomeView::spinLoader);
}

void MarvoltHomeView::spinLoader() {
    if (loaderBarney) loaderBarney->setFrame(loaderBarney->frame() + 1);
    // While the player watches the spinner, the letter faces of the puzzle
    // to come are painted, one a frame, so that it starts at once.
    if (facesPrepared_ < 26) {
        // The counter goes up after use: 0 gives BuchstabeA and 25 gives BuchstabeZ, after which
        // this branch is skipped. A launch cut short simply leaves the later letters unprepared.
        const std::string letter = std::string("Buchstabe") + static_cast<char>('A' + facesPrepared_++);
        context_.tileFaces.prepare(*context_.pictures.get(letter),
                                   static_cast<float>(design::puzzleScale(context_.stage.width())));
    }
}

void MarvoltHomeView::startLoadingTimer(const Category& c) {
    LoadingTimer->tick.bind(&handlers(c), &CategoryHandlers::loadingHandler);
    LoadingTimer->setRepeatCount(1);
    LoadingTimer->start();
}

void MarvoltHomeView::loadingDone(const Category& c) {
    LoadingTimer->tick.unbind(&handlers(c), &CategoryHandlers::loadingHandler);
    LoadingTimer->stop();
    // The timer serves one launch per menu; it goes after this tick, not in it.
    context_.navigator.pushView(c.puzzleView);
}

void MarvoltHomeView::showNotice(const Category& c) {
    if (!square) square = make<Sprite>();
    square->name = "square";
    // Drawn again on every opening, over what is there: a reopened notice
    // is a little denser.
    square->graphics().fillRect({-x, -y, static_cast<float>(stageWidth()), static_cast<float>(stageHeight())},
                                {0xFFFFFF, 0.8f});
    if (c.noticeToFront) setChildIndex(*containerEndResult, numChildren() - 1);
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
    img4->tapped.bind(&handlers(c), &CategoryHandlers::forwardHandler);
    grouper->visible = false;
    lblPunkte->visible = false;
}

void MarvoltHomeView::closeNotice() {
    containerEndResult->removeChild(*square);
    img3->tapped.unbind(this, &MarvoltHomeView::removeHinweis);
    for (const auto& h : handlers_) img4->tapped.unbind(h.get(), &CategoryHandlers::forwardHandler);
    img2->removeFromParent();
    img3->removeFromParent();
    img4->removeFromParent();
}

void MarvoltHomeView::removeHinweis(PointerEvent&) {
    closeNotice();
    grouper->visible = true;
    lblPunkte->visible = true;
}

void MarvoltHomeView::forward(const Category& c) {
    closeNotice();
    hideMenu();
    showLoading();
    resetCategory(context_.store, c);
    startLoadingTimer(c);
}

std::vector<NamedControl> MarvoltHomeView::controls() {
    std::vector<NamedControl> list;
    auto add = [&](const std::string& controlName, const std::shared_ptr<Node>& node) {
        if (node) list.push_back({controlName, node.get()});
    };
    for (const Category& c : categories()) add(c.boxField, box(c));
    for (const Category& c : categories()) add(c.progressLabel, progress(c));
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
        const auto& label = progress_[at(c)];
        if (label) list.emplace_back(c.progressLabel, label.get());
    }
    return list;
}

// Counts the fills on the veil, one per opening of the notice; 0 before the first.
int MarvoltHomeView::veilLayers() const { return square ? static_cast<int>(square->graphics().shapes().size()) : 0; }

} // namespace plonkaro
