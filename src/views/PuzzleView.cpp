// The puzzle view: construction, set-up on activation, the playfield and its
// tiles, and the frame loop. Dragging, solving, the ways out and the menu
// live in the PuzzleView*.cpp files beside this one.

#include "PuzzleView.h"

#include "MyCallout.h"
#include "WordPicker.h"
#include "StoreKeys.h"
#include "art/DesignUnits.h"
#include "art/PictureLibrary.h"
#include "art/SoundLibrary.h"
#include "platform/display/Stage.h"
#include "platform/store/Readings.h"
#include "HeldTileShadow.h"
#include "TileFaces.h"
#include "TileKnocks.h"
#include "userData.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace plonkaro {

namespace {
// Tiles fall briskly, bounce a little on the ground and fall asleep when at
// rest (Box2D's sleep rules), which the solve test waits for.
const b2Vec2 kGravity{0.0f, 25.0f};
constexpr int kVelocityIterations = 6;
constexpr int kPositionIterations = 2;
// Contacts slower than this do not bounce. Box2D's own 1 m/s is less than
// what a tile gains in two steps of fall (2 x 25 m/s^2 / 30 steps a second = 1.67 m/s), so a
// tile resting on the floor could bounce back up by exactly as much as it
// fell, step for step, and never fall asleep: the puzzle would never be
// solved. Three steps' worth leaves every such bounce inelastic. The
// threshold of a contact is the smaller of its two fixtures', so the walls
// and floor carry it as well as the tiles.
const float kRestitutionThreshold = 3 * kGravity.y * physics::kStepSeconds;
} // namespace

// One fixed spawn point per letter a..z, in design units; every copy of a
// letter starts at the same point, and a and b share one.
const std::array<PuzzleView::Spawn, 26> PuzzleView::kSpawnPoints{{
    {350, 60}, {350, 60},  {340, 50},  {340, 80},  {50, 60},  {60, 50},   {70, 60},   {80, 70},   {300, 80},
    {100, 90}, {110, 100}, {120, 110}, {130, 120}, {140, 60}, {150, 50},  {160, 70},  {170, 80},  {180, 100},
    {190, 50}, {200, 60},  {210, 70},  {220, 80},  {330, 90}, {240, 100}, {250, 110}, {260, 120},
}};

PuzzleView::PuzzleView(ViewContext& context, const Category& category)
    : View(context.stage.width(), context.stage.height()),
      context_(context),
      category_(category),
      stoppuhr(context.scheduler, 1000),
      successTimer(context.scheduler, 2000, 1),
      successTimer2(context.scheduler, 3000) {
    ownTimer(stoppuhr);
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
    worldUIContainer->setPosition(10, 10);
    worldUIContainer->world = std::make_unique<b2World>(kGravity);
    knocks_ = std::make_unique<TileKnocks>(context_.audio, context_.sounds, context_.scheduler);
    worldUIContainer->world->SetContactListener(knocks_.get());
    addChild(worldUIContainer);

    snd = context_.sounds.music();
    snd3 = context_.sounds.jingle();
    myCallout = std::make_unique<MyCallout>(context_);

    preinitialize.bind(this, &PuzzleView::preinit);
    viewActivate.bind(this, &PuzzleView::activated);
    backKeyPressed.bind(this, &PuzzleView::view1_viewDeactivateHandler);
}

PuzzleView::~PuzzleView() {
    // Joints and bodies go with the world; the callout leaves the stage.
    myCallout.reset();
    if (b2World* w = world()) w->SetContactListener(nullptr);
}

void PuzzleView::preinit() {
    SWF_HALF_WIDTH = context_.stage.width() / 2;
    SWF_HEIGHT = context_.stage.height() - 50;
    _scaleFactor = design::puzzleScale(context_.stage.width());
}

void PuzzleView::activated() {
    main();
    controllHomeButton_creationCompleteHandler();
}

void PuzzleView::main() {
    erfolg();
    succeeded = readTextList(context_.store.read(category_.solvedKey)).value_or(std::vector<std::string>{});
    stoppuhr.tick.bind(this, &PuzzleView::stoppuhrfunction);
    stoppuhr.start();
    layFloor();
    pressed.bind(this, &PuzzleView::MausGedrueckt);
    released.bind(this, &PuzzleView::MausLosgelassen);
    container = make<Container>();
    container->name = "container";
    worldUIContainer->addChild(container);
    heldShadow_ = make<HeldTileShadow>(context_.pictures.get("heldTileShadow"), static_cast<float>(_scaleFactor));
    createBoundaries();
    const float s = static_cast<float>(_scaleFactor);
    tilePolygon_ = {{-50 * s, -50 * s}, {50 * s, -50 * s}, {50 * s, 50 * s}, {-50 * s, 50 * s}};
    createZufallsWort();
    std::transform(my_str.begin(), my_str.end(), my_str.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    my_array.clear();
    for (char c : my_str) my_array.emplace_back(1, c);
    wortLaenge = static_cast<int>(my_str.size());
    my_array2.clear();
    makeTiles();
}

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

b2Body* PuzzleView::createBox(float cx, float cy, float hw, float hh) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(cx, cy);
    b2Body* body = world()->CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(hw, hh);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1;
    fixture.friction = 1;
    fixture.restitutionThreshold = kRestitutionThreshold;
    body->CreateFixture(&fixture);
    return body;
}

// The walled box. The 20·s in the half-widths of ground and ceiling is in
// metres: both reach far beyond the walls on either side.
void PuzzleView::createBoundaries() {
    const float W = static_cast<float>(SWF_HALF_WIDTH);
    const float H = static_cast<float>(SWF_HEIGHT);
    const float s = static_cast<float>(_scaleFactor);
    const float m = PixelsInMeter;
    _groundBody = createBox(1, H / m, 2 * (W / m) + 20 * s, 115 * s / m);
    _groundBody2 = createBox(W / m, 1 / m, 2 * (W / m) + 20 * s, 2 / m);
    _groundBody3 = createBox(-20 * s / m, 1 / m, 20 * s / m, 2 * H / m);
    _groundBody4 = createBox(2 * (W - 5 * s) / m, 1 / m, 20 * s / m, 2 * H / m);
    // The fixed end of the drag joints: a static body with no fixture.
    b2BodyDef anchor;
    jointAnchor_ = world()->CreateBody(&anchor);
}

void PuzzleView::createZufallsWort() {
    const WordPick pick = pickWord(category_.words(), succeeded, context_.random);
    if (pick.isListComplete()) {
        showCompletionNotice();
        return;
    }
    my_str = std::string(category_.words()[pick.index()]);
    context_.scheduler.frame.bind(this, &PuzzleView::update);
}

void PuzzleView::makeTiles() {
    std::array<int, 26> copies{};
    const float s = static_cast<float>(_scaleFactor);
    my_array4.clear();
    for (int i = 0; i < wortLaenge; ++i) {
        const char c = my_str[static_cast<std::size_t>(i)];
        // Words hold a..z only; anything else gets no tile.
        if (c < 'a' || c > 'z') continue;
        const int letter = c - 'a';
        const int copy = ++copies[static_cast<std::size_t>(letter)];
        if (copy > 3) continue;
        const Spawn spawn = kSpawnPoints[static_cast<std::size_t>(letter)];
        const std::string art = std::string("Buchstabe") + static_cast<char>('A' + letter);
        b2Body* body = createBody(spawn.x * s, spawn.y * s, tilePolygon_, *context_.pictures.get(art));
        tileSlots[static_cast<std::size_t>(letter)][static_cast<std::size_t>(copy - 1)] = body;
        my_array2.push_back(body);
        my_array4.emplace_back(1, c);
    }
}

b2Body* PuzzleView::createBody(float pixelX, float pixelY, const std::vector<b2Vec2>& vertices,
                               const Picture& letterArt) {
    std::vector<b2Vec2> metres;
    for (const b2Vec2& v : vertices) metres.push_back({v.x / worldScale, v.y / worldScale});
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(pixelX / worldScale, pixelY / worldScale);
    def.angle = 0;

    const float s = static_cast<float>(_scaleFactor);
    const BitmapRef bitmap = context_.tileFaces.face(letterArt, TileFaces::sideFor(s), s);

    auto sprite = make<userData>(numEnterPoints, metres, bitmap);
    sprite->name = "tile" + std::to_string(numEnterPoints);
    sprite->setPosition(pixelX, pixelY);
    sprite->stepsWith(context_.scheduler);
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(sprite.get());
    container->addChild(sprite);
    tiles_.push_back(sprite);

    b2Body* body = world()->CreateBody(&def);
    b2PolygonShape shape;
    shape.Set(metres.data(), static_cast<int>(metres.size()));
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 10;
    fixture.friction = 0.2f;
    fixture.restitution = 0.5f;
    fixture.restitutionThreshold = kRestitutionThreshold;
    body->CreateFixture(&fixture);
    ++numEnterPoints;
    return body;
}

void PuzzleView::update() {
    b2World* w = world();
    if (!w) return;
    checkCleanFloor();
    UpdateMouseWorld();
    MausBewegen();
    w->Step(physics::kStepSeconds, kVelocityIterations, kPositionIterations);
    w->ClearForces();
    // A tile that landed or hit another hard enough knocks (the setting is
    // read only when one did).
    if (const int knock = knocks_->takeStepLevel(); knock > 0 && soundIsOn()) knocks_->play(knock);
    for (b2Body* body = w->GetBodyList(); body; body = body->GetNext()) {
        auto* sprite = reinterpret_cast<userData*>(body->GetUserData().pointer);
        if (!sprite) continue;
        const b2Vec2 p = body->GetPosition();
        const b2Vec2 v = body->GetLinearVelocity();
        const auto degrees = [](double radians) {
            return static_cast<float>(radians * 180.0 / 3.14159265358979323846);
        };
        sprite->moveTo(p.x * worldScale, p.y * worldScale, degrees(body->GetAngle()),
                       {v.x * worldScale, v.y * worldScale, degrees(body->GetAngularVelocity())});
    }
    heldShadow_->follow();
}

bool PuzzleView::frameLoopRunning() const {
    return context_.scheduler.frame.isBound(const_cast<PuzzleView*>(this), &PuzzleView::update);
}

Vec2 PuzzleView::tilePositionOnStage(std::size_t position) const {
    const b2Vec2 p = my_array2.at(position)->GetPosition();
    // The tile layer sits 10 pixels right of and below the view's origin.
    return localToGlobal({p.x * worldScale + 10, p.y * worldScale + 10});
}

std::optional<std::size_t> PuzzleView::heldPosition() const {
    if (!_mouseJoint) return std::nullopt;
    const b2Body* held = _mouseJoint->GetBodyB();
    for (std::size_t i = 0; i < my_array2.size(); ++i) {
        if (my_array2[i] == held) return i;
    }
    return std::nullopt;
}

const Node* PuzzleView::heldTileShadow() const {
    return heldShadow_ && heldShadow_->parent() ? heldShadow_.get() : nullptr;
}

std::vector<std::pair<std::string, const Label*>> PuzzleView::labels() const {
    if (lbl1 && lbl1->parent()) return {{"lbl1", lbl1.get()}};
    return {};
}

const Node* PuzzleView::tileSprite(std::size_t position) const {
    if (position >= my_array2.size() || !my_array2[position]) return nullptr;
    return reinterpret_cast<const userData*>(my_array2[position]->GetUserData().pointer);
}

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
    for (const NamedControl& c : myCallout->controls()) list.push_back({"myCallout." + c.name, c.node});
    return list;
}

bool PuzzleView::calloutOpen() const { return myCallout && myCallout->isOpen(); }

} // namespace plonkaro
