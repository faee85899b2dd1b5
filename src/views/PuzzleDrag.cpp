// Dragging tiles with one finger. The press and release handlers only set
// the finger flag (and count the press); every joint is made, moved and
// dropped in the frame loop, before the world step.

#include "PuzzleView.h"

#include "Scoring.h"
#include "StoreKeys.h"
#include "HeldTileShadow.h"
#include "userData.h"
#include "platform/display/Stage.h"

namespace plonkaro {

namespace {

// How long the device buzzes when a tile is taken, ms.
constexpr int kTakenVibrationMs = 12;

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

void PuzzleView::MausGedrueckt(PointerEvent&) {
    _mouseDown = true;
    incrementCounter(context_.store, keys::kPressCount);
}

void PuzzleView::MausLosgelassen(PointerEvent&) { _mouseDown = false; }

void PuzzleView::UpdateMouseWorld() {
    const Vec2 pointer = globalToLocal(context_.stage.pointer());
    _mouseXWorldPhys = pointer.x / PixelsInMeter - 10.0 / PixelsInMeter;
    _mouseYWorldPhys = pointer.y / PixelsInMeter - 10.0 / PixelsInMeter;
}

b2Body* PuzzleView::GetBodyAtMouse(bool includeStatic) {
    _mousePVec.Set(static_cast<float>(_mouseXWorldPhys), static_cast<float>(_mouseYWorldPhys));
    b2AABB box;
    box.lowerBound.Set(_mousePVec.x - 0.001f, _mousePVec.y - 0.001f);
    box.upperBound.Set(_mousePVec.x + 0.001f, _mousePVec.y + 0.001f);
    TileQuery query(_mousePVec, includeStatic);
    world()->QueryAABB(&query, box);
    return query.found;
}

void PuzzleView::MausBewegen() {
    const float worldX = static_cast<float>(_mouseXWorldPhys);
    const float worldY = static_cast<float>(_mouseYWorldPhys);
    if (_mouseDown && !_mouseJoint) {
        if (b2Body* tile = GetBodyAtMouse()) {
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
            _mouseJoint = static_cast<b2MouseJoint*>(world()->CreateJoint(&grip));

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
            _mouseJoint2 = static_cast<b2MouseJoint*>(world()->CreateJoint(&tilt));
            tile->SetAwake(true);
            liftTile(tile);
        }
    }
    if (!_mouseDown) dropJoints();
    if (_mouseJoint) _mouseJoint->SetTarget({worldX, worldY});
    if (_mouseJoint2) _mouseJoint2->SetTarget({worldX + 10, worldY + 10});
}

// The taken tile is drawn lifted, over a shadow, and the device buzzes.
void PuzzleView::liftTile(b2Body* tile) {
    const auto* sprite = reinterpret_cast<const userData*>(tile->GetUserData().pointer);
    for (const auto& t : tiles_) {
        if (t.get() == sprite) {
            heldShadow_->fallUnder(t);
            t->followFinger(true);
        }
    }
    buzz(kTakenVibrationMs);
}

void PuzzleView::buzz(int ms) {
    if (soundIsOn()) context_.system.vibrate(ms);
}

void PuzzleView::dropJoints() {
    for (const auto& t : tiles_) {
        if (t.get() == heldShadow_->tile()) t->followFinger(false);
    }
    heldShadow_->fallUnder(nullptr);
    if (_mouseJoint) {
        world()->DestroyJoint(_mouseJoint);
        _mouseJoint = nullptr;
    }
    if (_mouseJoint2) {
        world()->DestroyJoint(_mouseJoint2);
        _mouseJoint2 = nullptr;
    }
}

} // namespace plonkaro
