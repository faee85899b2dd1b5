// The playfield: its world and walls, the letter tiles, and the drag joints
// that the frame loop makes, moves and drops before each world step.

#include "Playfield.h"

#include "HeldTileShadow.h"
#include "TileFaces.h"
#include "userData.h"
#include "art/PictureLibrary.h"
#include "platform/base/Assert.h"

#include <algorithm>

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

// The drag joints' springs: frequency in hertz and damping ratio.
constexpr float kGripHertz = 3.0f;
constexpr float kGripDamping = 1.0f;
constexpr float kTiltHertz = 5.0f;
constexpr float kTiltDamping = 0.7f;

// The world's fixtures under a tiny box around the finger, in the order the
// world reports them; the first whose shape holds the point is taken.
class TileQuery : public b2QueryCallback {
public:
    TileQuery(b2Vec2 point, bool includeStatic) : point_(point), includeStatic_(includeStatic) {}
    bool ReportFixture(b2Fixture* fixture) override {
        b2Body* body = fixture->GetBody();
        if (body->GetType() == b2_staticBody && !includeStatic_) return true;
        if (fixture->TestPoint(point_)) {
            found = body;
            return false;
        }
        return true;
    }
    b2Body* found = nullptr;

private:
    b2Vec2 point_;
    bool includeStatic_;
};

} // namespace

// One fixed spawn point per letter a..z, in design units; every copy of a
// letter starts at the same point, and a and b share one.
const std::array<Playfield::Spawn, 26> Playfield::kSpawnPoints{{
    {350, 60}, {350, 60},  {340, 50},  {340, 80},  {50, 60},  {60, 50},   {70, 60},   {80, 70},   {300, 80},
    {100, 90}, {110, 100}, {120, 110}, {130, 120}, {140, 60}, {150, 50},  {160, 70},  {170, 80},  {180, 100},
    {190, 50}, {200, 60},  {210, 70},  {220, 80},  {330, 90}, {240, 100}, {250, 110}, {260, 120},
}};

Playfield::Playfield(ViewContext& context, b2ContactListener* knocks)
    : context_(context), world_(std::make_unique<b2World>(kGravity)) {
    world_->SetContactListener(knocks);
}

Playfield::~Playfield() {
    // The knocks may go before the playfield; the world tells them nothing
    // more.
    if (world_) world_->SetContactListener(nullptr);
}

b2Body* Playfield::createBox(const PlayfieldGeometry::Box& box) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(box.centreX, box.centreY);
    b2Body* body = world_->CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(box.halfWidth, box.halfHeight);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1;
    fixture.friction = 1;
    fixture.restitutionThreshold = kRestitutionThreshold;
    body->CreateFixture(&fixture);
    return body;
}

void Playfield::createBoundaries(const PlayfieldGeometry& geometry) {
    geometry_ = geometry;
    heldShadow_ = make<HeldTileShadow>(context_.pictures.get("heldTileShadow"), static_cast<float>(geometry_.scale));
    const std::array<PlayfieldGeometry::Box, 4> walls = geometry_.walls();
    _groundBody = createBox(walls[0]);
    _groundBody2 = createBox(walls[1]);
    _groundBody3 = createBox(walls[2]);
    _groundBody4 = createBox(walls[3]);
    // The fixed end of the drag joints: a static body with no fixture.
    b2BodyDef anchor;
    jointAnchor_ = world_->CreateBody(&anchor);
}

void Playfield::makeTiles(const std::string& word, Container& tileLayer) {
    const float s = static_cast<float>(geometry_.scale);
    tilePolygon_ = {{-50 * s, -50 * s}, {50 * s, -50 * s}, {50 * s, 50 * s}, {-50 * s, 50 * s}};
    std::array<int, 26> copies{};
    my_array2.clear();
    my_array4.clear();
    for (const char c : word) {
        // Words hold a..z only; anything else gets no tile.
        if (c < 'a' || c > 'z') continue;
        const int letter = c - 'a';
        const int copy = ++copies[static_cast<std::size_t>(letter)];
        if (copy > 3) continue;
        const Spawn spawn = kSpawnPoints[static_cast<std::size_t>(letter)];
        const std::string art = std::string("Buchstabe") + static_cast<char>('A' + letter);
        b2Body* body = createBody(spawn.x * s, spawn.y * s, tilePolygon_, *context_.pictures.get(art), tileLayer);
        tileSlots[static_cast<std::size_t>(letter)][static_cast<std::size_t>(copy - 1)] = body;
        my_array2.push_back(body);
        my_array4.emplace_back(1, c);
    }
}

b2Body* Playfield::createBody(float pixelX, float pixelY, const std::vector<b2Vec2>& vertices, const Picture& letterArt,
                              Container& tileLayer) {
    std::vector<b2Vec2> metres;
    for (const b2Vec2& v : vertices) metres.push_back({v.x / worldScale, v.y / worldScale});
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(pixelX / worldScale, pixelY / worldScale);
    def.angle = 0;

    const float s = static_cast<float>(geometry_.scale);
    const BitmapRef bitmap = context_.tileFaces.face(letterArt, TileFaces::sideFor(s), s);

    auto sprite = make<userData>(numEnterPoints, metres, bitmap);
    sprite->name = "tile" + std::to_string(numEnterPoints);
    sprite->setPosition(pixelX, pixelY);
    sprite->stepsWith(context_.scheduler);
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(sprite.get());
    tileLayer.addChild(sprite);
    tiles_.push_back(sprite);

    b2Body* body = world_->CreateBody(&def);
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

void Playfield::UpdateMouseWorld(Vec2 pointInView) {
    constexpr double offset = static_cast<double>(PlayfieldGeometry::kLayerOffset) / PixelsInMeter;
    _mouseXWorldPhys = pointInView.x / PixelsInMeter - offset;
    _mouseYWorldPhys = pointInView.y / PixelsInMeter - offset;
}

b2Body* Playfield::GetBodyAtMouse(bool includeStatic) {
    _mousePVec.Set(static_cast<float>(_mouseXWorldPhys), static_cast<float>(_mouseYWorldPhys));
    b2AABB box;
    box.lowerBound.Set(_mousePVec.x - 0.001f, _mousePVec.y - 0.001f);
    box.upperBound.Set(_mousePVec.x + 0.001f, _mousePVec.y + 0.001f);
    TileQuery query(_mousePVec, includeStatic);
    world_->QueryAABB(&query, box);
    return query.found;
}

bool Playfield::MausBewegen() {
    const float worldX = static_cast<float>(_mouseXWorldPhys);
    const float worldY = static_cast<float>(_mouseYWorldPhys);
    bool taken = false;
    if (_mouseDown && !_mouseJoint) {
        if (b2Body* tile = GetBodyAtMouse()) {
            PLONKARO_ASSERT(!_mouseJoint2);
            PLONKARO_ASSERT(std::find(my_array2.begin(), my_array2.end(), tile) != my_array2.end());
            // Stiffness and damping as a frequency and a damping ratio
            // (Box2D's own defaults, 0 and 0, would leave the joints
            // inert). The grip is a soft spring, damped critically: the
            // gripped point follows the finger without overshoot, trailing
            // it by a few pixels, so a tile brought to a stop hardly swings,
            // and one held still for a moment and let go drops within a
            // tile's width of where it was let go; with the classic 5 Hz and
            // 0.7 it swung on and landed further off (tests/app/
            // landing_test.cpp measures it).
            b2MouseJointDef grip;
            grip.bodyA = jointAnchor_;
            grip.bodyB = tile;
            grip.target.Set(worldX, worldY);
            grip.collideConnected = true;
            grip.maxForce = 300.0f * tile->GetMass();
            b2LinearStiffness(grip.stiffness, grip.damping, kGripHertz, kGripDamping, jointAnchor_, tile);
            _mouseJoint = static_cast<b2MouseJoint*>(world_->CreateJoint(&grip));

            // The second joint's first target only fixes its anchor 0.2 m
            // below the grip; from then on it pulls towards the lower right.
            b2MouseJointDef tilt = grip;
            tilt.target.Set(worldX, worldY + 0.2f);
            tilt.maxForce = 40.0f * tile->GetMass();
            // Pulling towards a target 14 m away, this joint works at its
            // force limit whatever its stiffness (a spring soft enough to
            // stay below the limit would pull less and turn the tile less).
            // Its damping only turns the direction of that pull against the
            // way its anchor moves. With the soft grip a strongly damped one
            // (10) let tiles land further off at 1024x768 than the classic
            // 0.7 does (a median of 0.91 tile widths against 0.79), so it
            // keeps 0.7.
            b2LinearStiffness(tilt.stiffness, tilt.damping, kTiltHertz, kTiltDamping, jointAnchor_, tile);
            _mouseJoint2 = static_cast<b2MouseJoint*>(world_->CreateJoint(&tilt));
            tile->SetAwake(true);
            takeTile(tile);
            taken = true;
        }
    }
    if (!_mouseDown) dropJoints();
    if (_mouseJoint) _mouseJoint->SetTarget({worldX, worldY});
    if (_mouseJoint2) _mouseJoint2->SetTarget({worldX + 10, worldY + 10});
    checkJoints();
    return taken;
}

// The taken tile is drawn lifted, over a shadow.
void Playfield::takeTile(b2Body* tile) {
    const auto* sprite = reinterpret_cast<const userData*>(tile->GetUserData().pointer);
    for (const auto& t : tiles_) {
        if (t.get() == sprite) {
            heldShadow_->fallUnder(t);
            t->followFinger(true);
        }
    }
}

void Playfield::dropJoints() {
    for (const auto& t : tiles_) {
        if (t.get() == heldShadow_->tile()) t->followFinger(false);
    }
    heldShadow_->fallUnder(nullptr);
    destroyJoints();
}

void Playfield::destroyJoints() {
    if (_mouseJoint) {
        world_->DestroyJoint(_mouseJoint);
        _mouseJoint = nullptr;
    }
    if (_mouseJoint2) {
        world_->DestroyJoint(_mouseJoint2);
        _mouseJoint2 = nullptr;
    }
    PLONKARO_ASSERT(world_->GetJointCount() == 0);
}

void Playfield::checkJoints() const {
    const bool held = _mouseJoint != nullptr;
    PLONKARO_ASSERT(held == (_mouseJoint2 != nullptr));
    PLONKARO_ASSERT(world_->GetJointCount() == (held ? 2 : 0));
    PLONKARO_ASSERT(!held || _mouseDown);
    PLONKARO_ASSERT(!held || _mouseJoint->GetBodyB() == _mouseJoint2->GetBodyB());
    PLONKARO_ASSERT(held == (heldShadow_ && heldShadow_->tile() != nullptr));
}

void Playfield::step() {
    world_->Step(physics::kStepSeconds, kVelocityIterations, kPositionIterations);
    world_->ClearForces();
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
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

// The held tile's sprite keeps being drawn as it was when the world goes:
// the tiles stay where they last were, under the result's veil.
void Playfield::destroyWorld() {
    if (!world_) return;
    if (heldShadow_) heldShadow_->fallUnder(nullptr);
    destroyJoints();
    for (b2Body* body = world_->GetBodyList(); body;) {
        b2Body* next = body->GetNext();
        PLONKARO_ASSERT(body->GetJointList() == nullptr);
        world_->DestroyBody(body);
        body = next;
    }
    my_array2.clear();
    tileSlots = {};
    _groundBody = _groundBody2 = _groundBody3 = _groundBody4 = jointAnchor_ = nullptr;
    world_->SetContactListener(nullptr);
    world_.reset();
}

const userData* Playfield::tileSprite(std::size_t position) const {
    if (position >= my_array2.size() || !my_array2[position]) return nullptr;
    return reinterpret_cast<const userData*>(my_array2[position]->GetUserData().pointer);
}

std::optional<std::size_t> Playfield::heldPosition() const {
    if (!_mouseJoint) return std::nullopt;
    const b2Body* held = _mouseJoint->GetBodyB();
    for (std::size_t i = 0; i < my_array2.size(); ++i) {
        if (my_array2[i] == held) return i;
    }
    return std::nullopt;
}

std::optional<Vec2> Playfield::gripPoint() const {
    if (!_mouseJoint) return std::nullopt;
    const b2Vec2 anchor = _mouseJoint->GetAnchorB();
    return Vec2{anchor.x * worldScale, anchor.y * worldScale};
}

const Node* Playfield::heldTileShadow() const {
    return heldShadow_ && heldShadow_->parent() ? heldShadow_.get() : nullptr;
}

} // namespace plonkaro
