#pragma once

#include "PlayfieldGeometry.h"
#include "ViewContext.h"
#include "PhysicsUnits.h"
#include "platform/display/Node.h"
#include "platform/geometry/Geometry.h"

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plonkaro {

class HeldTileShadow;
struct Picture;
class userData;

// The physics of a puzzle: the world, the walled box, the letter tiles with
// their bodies and sprites, and the finger's drag joints. The puzzle view
// owns one and drives it once per frame; it holds no timers and writes
// nothing to the store.
//
// The joints keep to these rules, checked as they change: a grip and its
// tilt joint exist together or not at all, only while the finger is down
// and only on a tile of this playfield, whose sprite the held shadow lies
// under; no joint outlives the body it holds.
class Playfield {
public:
    static constexpr int PixelsInMeter = physics::kPixelsPerMetre;
    static constexpr float worldScale = physics::kPixelsPerMetre;

    // knocks hears every contact of the world's steps.
    Playfield(ViewContext& context, b2ContactListener* knocks);
    ~Playfield();
    Playfield(const Playfield&) = delete;
    Playfield& operator=(const Playfield&) = delete;

    // Null once the world is destroyed.
    b2World* world() const { return world_.get(); }
    const PlayfieldGeometry& geometry() const { return geometry_; }

    // The four walls, the joints' anchor and the held tile's shadow, for
    // the box of these sizes.
    void createBoundaries(const PlayfieldGeometry& geometry);
    // One tile per letter a..z of the lowercase word (at most three copies
    // of a letter), in word order, its sprite in the tile layer.
    void makeTiles(const std::string& word, Container& tileLayer);
    b2Body* createBody(float pixelX, float pixelY, const std::vector<b2Vec2>& vertices, const Picture& letterArt,
                       Container& tileLayer);

    // The finger: down or up, as the press and release handlers say, and
    // where it points, in pixels of the view.
    void setFingerDown(bool down) { _mouseDown = down; }
    bool fingerDown() const { return _mouseDown; }
    void UpdateMouseWorld(Vec2 pointInView);
    // Makes, moves or drops the drag joints for the finger; true when it
    // has just taken a tile.
    bool MausBewegen();
    b2Body* GetBodyAtMouse(bool includeStatic = false);

    // One world step, then the sprites follow their bodies.
    void step();
    // Destroys the joints, then every body, then the world itself.
    void destroyWorld();

    // The tiles by word position: bodies, letters and sprites.
    std::size_t tileCount() const { return my_array2.size(); }
    const std::vector<b2Body*>& bodies() const { return my_array2; }
    const std::vector<std::string>& letters() const { return my_array4; }
    b2Body* tileBody(std::size_t position) const { return my_array2.at(position); }
    const userData* tileSprite(std::size_t position) const;
    // The word position of the tile the finger holds, if any.
    std::optional<std::size_t> heldPosition() const;
    // Where the grip holds the held tile, in pixels of the tile layer.
    std::optional<Vec2> gripPoint() const;
    // The shadow under the held tile, while a tile is held.
    const Node* heldTileShadow() const;

private:
    struct Spawn {
        float x;
        float y;
    };
    static const std::array<Spawn, 26> kSpawnPoints;

    b2Body* createBox(const PlayfieldGeometry::Box& box);
    void takeTile(b2Body* tile);
    void dropJoints();
    void destroyJoints();
    void checkJoints() const;

    ViewContext& context_;
    PlayfieldGeometry geometry_;
    std::unique_ptr<b2World> world_;

    // The walled box.
    b2Body* _groundBody = nullptr;
    b2Body* _groundBody2 = nullptr;
    b2Body* _groundBody3 = nullptr;
    b2Body* _groundBody4 = nullptr;
    b2Body* jointAnchor_ = nullptr; // the static body without fixture that holds the drag joints

    // The tiles by word position, and the bodies of the first, second and
    // third copy of each letter a..z (box1a, box2a, box3a ... box3z):
    // tileSlots[letter][copy].
    std::vector<b2Body*> my_array2;
    std::vector<std::string> my_array4;
    std::array<std::array<b2Body*, 3>, 26> tileSlots{};
    std::int32_t numEnterPoints = 0;
    std::vector<b2Vec2> tilePolygon_;
    std::vector<std::shared_ptr<userData>> tiles_;
    std::shared_ptr<HeldTileShadow> heldShadow_;

    // The finger.
    bool _mouseDown = false;
    double _mouseXWorldPhys = 0;
    double _mouseYWorldPhys = 0;
    b2Vec2 _mousePVec{0, 0};
    b2MouseJoint* _mouseJoint = nullptr;
    b2MouseJoint* _mouseJoint2 = nullptr;
};

} // namespace plonkaro
