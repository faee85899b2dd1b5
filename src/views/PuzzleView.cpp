// The puzzle view: construction, set-up on activation, the floor art, the
// frame loop and the snapshot. Dragging, solving, the ways out and the menu
// live in the PuzzleView*.cpp files beside this one; the physics in
// Playfield.cpp, the word and the solve test in PuzzleRound.cpp.

#include "PuzzleView.h"

#include "MyCallout.h"
#include "WordPicker.h"
#include "StoreKeys.h"
#include "art/PictureLibrary.h"
#include "art/SoundLibrary.h"
#include "platform/display/Stage.h"
#include "platform/store/Readings.h"
#include "TileKnocks.h"

#include <algorithm>
#include <cmath>

namespace plonkaro {

// Both arguments are kept as references and must outlive the view. knocks_ is declared before
// playfield_ in the class and so is built first, which the raw pointer passed to playfield_ relies
// on. Layers, tiles and music wait for activation; only the container, the sounds and the callout
// are made here.
PuzzleView::PuzzleView(ViewContext& context, const Category& category)
    : View(context.stage.width(), context.stage.height()),
      context_(context),
      category_(category),
      knocks_(std::make_unique<TileKnocks>(context.audio, context.sounds, context.scheduler)),
      playfield_(context, knocks_.get()),
      round_(context.scheduler),
      successTimer(context.scheduler, 2000, 1),
      successTimer2(context.scheduler, 3000) {
    ownTimer(round_.stopwatch());
    ownTimer(successTimer);
    ownTimer(successTimer2);
    setBackgroundColor(0x1A1A1A);
    title = "HomeView";
    actionBarVisible = false;
    // The layout's content: the physics container, 10 pixels right of and
    // below the view's origin, so the finger point (pointer less 10 pixels)
    // and the drawn tiles agree.
    worldUIContainer = make<PhysicsContainer>(static_cast<float>(stageWidth()), static_cast<float>(stageHeight()));
    worldUIContainer->name = "worldUIContainer";
    worldUIContainer->setPosition(PlayfieldGeometry::kLayerOffset, PlayfieldGeometry::kLayerOffset);
    addChild(worldUIContainer);

    snd = context_.sounds.music();
    snd3 = context_.sounds.jingle();
    myCallout = std::make_unique<MyCallout>(context_);

    preinitialize.bind(this, &PuzzleView::preinit);
    viewActivate.bind(this, &PuzzleView::activated);
    backKeyPressed.bind(this, &PuzzleView::view1_viewDeactivateHandler);
}

// Defined in this file because the header only forward-declares MyCallout and TileKnocks, and
// their unique_ptr members need the complete types to delete them.
PuzzleView::~PuzzleView() {
    // The callout leaves the stage; joints and bodies go with the playfield.
    myCallout.reset();
}

// Has to run before activated: until then _scaleFactor is 0, and layFloor would divide by a floor
// width of 0.
void PuzzleView::preinit() {
    geometry_ = PlayfieldGeometry::forStage(context_.stage.width(), context_.stage.height());
    SWF_HALF_WIDTH = geometry_.halfWidth;
    SWF_HEIGHT = geometry_.height;
    _scaleFactor = geometry_.scale;
}

void PuzzleView::activated() {
    main();
    controllHomeButton_creationCompleteHandler();
}

// The order matters: the solved list is read before the picker uses it, and the picker sets the
// word before makeTiles reads it. With a completed category no word is taken, so makeTiles gets
// the round's still empty word.
void PuzzleView::main() {
    erfolg();
    // A list that is missing or can't be read counts as no solved words.
    succeeded = readTextList(context_.store.read(category_.solvedKey)).value_or(std::vector<std::string>{});
    round_.startStopwatch();
    layFloor();
    pressed.bind(this, &PuzzleView::MausGedrueckt);
    released.bind(this, &PuzzleView::MausLosgelassen);
    container = make<Container>();
    container->name = "container";
    worldUIContainer->addChild(container);
    playfield_.createBoundaries(geometry_);
    // The picker hands the word to the round, which keeps it in lowercase.
    createZufallsWort();
    playfield_.makeTiles(round_.word(), *container);
}

// Runs after main, so the badge joins worldUIContainer later than the floor and the tiles. The
// badge must exist before the first frame, since checkCleanFloor sets its visibility without a
// null test. calloutB is a child of the view itself and so is not shifted by the layer offset.
void PuzzleView::controllHomeButton_creationCompleteHandler() {
    context_.system.deactivated.bind(this, &PuzzleView::deactivateApp);
    context_.system.activated.bind(this, &PuzzleView::activateApp);
    const float s = static_cast<float>(_scaleFactor);

    calloutB = make<Image>(context_.pictures.get("calloutBimg"));
    calloutB->name = "calloutB";
    calloutB->setScale(s);
    calloutB->setPosition(30 * s, 15 * s);
    calloutB->tapped.bind(this, &PuzzleView::callout1_clickHandler);
    addChild(calloutB);

    imgBerechnungen = make<Image>(context_.pictures.get("berechnungenImg"));
    imgBerechnungen->name = "imgBerechnungen";
    imgBerechnungen->setScale(s);
    imgBerechnungen->setPosition(SWF_HALF_WIDTH - 180 * s, 15 * s);
    imgBerechnungen->visible = false;
    worldUIContainer->addChild(imgBerechnungen);
}

void PuzzleView::layFloor() {
    containerbg = make<Container>();
    containerbg->name = "containerbg";
    worldUIContainer->addChild(containerbg);
    const PictureRef floor = context_.pictures.get("bg1");
    const float s = static_cast<float>(_scaleFactor);
    const float w = floor->width * s;
    // Neighbours overlap by one pixel so that no seam shows between them.
    const int copies = std::max(1, static_cast<int>(std::ceil(2.0f * SWF_HALF_WIDTH / w)));
    for (int k = 0; k < copies; ++k) {
        auto copy = make<Image>(floor);
        copy->setScale(s);
        copy->setPosition(static_cast<float>(k) * (w - 1), static_cast<float>(SWF_HEIGHT) + 10 * s);
        containerbg->addChild(copy);
    }
}

// Either takes a word and starts the frame loop, or shows the completion notice and leaves both
// undone, so that no solve test runs without a word.
void PuzzleView::createZufallsWort() {
    const WordPick pick = pickWord(category_.words(), succeeded, context_.random);
    if (pick.isListComplete()) {
        showCompletionNotice();
        return;
    }
    round_.takeWord(std::string(category_.words()[pick.index()]));
    context_.scheduler.frame.bind(this, &PuzzleView::update);
}

// One frame: the solve test sees the tiles as the previous step left them, then the finger's
// position is taken and the drag applied, and only then does the world step, so a drag acts in the
// same frame. Without a world there is nothing to test or step, as after geschafft_clickHandler
// has destroyed it.
void PuzzleView::update() {
    if (!playfield_.world()) return;
    checkCleanFloor();
    UpdateMouseWorld();
    MausBewegen();
    playfield_.step();
    // A tile that landed or hit another hard enough knocks (the setting is
    // read only when one did).
    if (const int knock = knocks_->takeStepLevel(); knock > 0 && soundIsOn()) knocks_->play(knock);
}

bool PuzzleView::frameLoopRunning() const {
    return context_.scheduler.frame.isBound(const_cast<PuzzleView*>(this), &PuzzleView::update);
}

// Can be called at any stage of the view's life: nodes made during activation or at the end of the
// puzzle may still be null, so each is tested first. A node can also exist yet have left the
// display tree, which is why the buttons, the notice and the label count as shown only while they
// have a parent.
PuzzleSnapshot PuzzleView::snapshot() const {
    PuzzleSnapshot shot;
    shot.word = round_.word();
    shot.reading = round_.reading();
    const Vec2 origin = localToGlobal({PlayfieldGeometry::kLayerOffset, PlayfieldGeometry::kLayerOffset});
    for (std::size_t i = 0; i < playfield_.tileCount(); ++i) {
        const b2Body* body = playfield_.tileBody(i);
        const b2Vec2 p = body->GetPosition();
        PuzzleSnapshot::Tile tile;
        tile.letter = playfield_.letters()[i];
        // The tile layer sits 10 pixels right of and below the view's origin.
        tile.centre = localToGlobal({p.x * Playfield::worldScale + PlayfieldGeometry::kLayerOffset,
                                     p.y * Playfield::worldScale + PlayfieldGeometry::kLayerOffset});
        // Box2D gives radians, so 1.5708 becomes about 90. The angle is not wrapped: a tile that
        // has turned once round reads near 360, not 0.
        tile.angle = body->GetAngle() * 180.0 / 3.14159265358979323846;
        tile.awake = body->IsAwake();
        tile.sprite = playfield_.tileSprite(i);
        shot.tiles.push_back(std::move(tile));
    }
    shot.held = playfield_.heldPosition();
    // Empty while no joint holds a tile, and then shot.grip stays empty too.
    if (const std::optional<Vec2> grip = playfield_.gripPoint()) {
        shot.grip =
            localToGlobal({grip->x + PlayfieldGeometry::kLayerOffset, grip->y + PlayfieldGeometry::kLayerOffset});
    }
    shot.heldShadow = playfield_.heldTileShadow();
    shot.fingerDown = playfield_.fingerDown();
    shot.geometry = playfield_.geometry();
    shot.layerOrigin = origin;
    shot.zeit = round_.seconds();
    shot.frameLoop = frameLoopRunning();
    shot.badge = imgBerechnungen && imgBerechnungen->visible;
    shot.successTimer = successTimer.running();
    shot.worldAlive = playfield_.world() != nullptr;
    shot.result = result_;
    shot.resultButtons = _backwards && _backwards->parent();
    shot.callout = myCallout && myCallout->isOpen();
    shot.notice = img2 && img2->parent();
    if (lbl1 && lbl1->parent()) shot.labels.emplace_back("lbl1", lbl1.get());
    return shot;
}

// Lists only the nodes that exist at the time of the call, visible or not, so callers have to
// expect the result and notice entries to be absent. The raw pointers don't keep their nodes
// alive.
std::vector<NamedControl> PuzzleView::controls() {
    std::vector<NamedControl> list;
    auto add = [&](const char* controlName, const std::shared_ptr<Node>& node) {
        if (node) list.push_back({controlName, node.get()});
    };
    add("calloutB", calloutB);
    add("imgBerechnungen", imgBerechnungen);
    add("_backwards", _backwards);
    add("_tryagain", _tryagain);
    add("img2", img2);
    add("img3", img3);
    add("img4", img4);
    add("lbl1", lbl1);
    // The prefix keeps the callout's names apart from the view's own, such as img2, which both
    // classes use.
    for (const NamedControl& c : myCallout->controls()) list.push_back({"myCallout." + c.name, c.node});
    return list;
}

} // namespace plonkaro
