#pragma once

#include "platform/raster/Canvas.h"

#include <initializer_list>
#include <vector>

// Outlines the pictures are built from. Everything is computed as point
// lists here, so that the shapes do not depend on how the canvas flattens
// arcs, and can be clipped against each other.
namespace plonkaro::art {

using Polygon = std::vector<Vec2>;

inline constexpr float kPi = 3.14159265358979323846f;
inline float radians(float degrees) { return degrees * kPi / 180.0f; }
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
// The point at `degrees` on a circle; angles grow clockwise on screen, 0 points right.
Vec2 onCircle(Vec2 center, float radius, float degrees);

// Points along an arc from a0 to a1 degrees (clockwise when a1 > a0), ends included.
Polygon arcPoints(Vec2 center, float radius, float a0, float a1, int segments);
Polygon circlePoints(Vec2 center, float radius, int segments = 64);
// A star with its first point at `firstPointDeg` (-90: straight up).
Polygon starPoints(Vec2 center, float outer, float inner, int points = 5, float firstPointDeg = -90);

// A thick line from a to b with round ends.
Polygon capsule(Vec2 a, Vec2 b, float width);
// A ring segment of a given width along an arc, with round ends.
Polygon arcBand(Vec2 center, float radius, float width, float a0, float a1);

// The part of `subject` inside `convexClip` (any orientation).
Polygon clipToConvex(const Polygon& subject, const Polygon& convexClip);

Polygon translated(Polygon points, Vec2 by);
Polygon scaledAbout(Polygon points, Vec2 center, float factor);

Path toPath(const Polygon& points);
// The polygon with its corners rounded off by up to `radius`.
Polygon roundCorners(const Polygon& points, float radius);

// Symbols drawn on buttons, each centred on `c` and about `size` wide.
// Several outlines as one path, all wound alike so that they fill as their union.
Path unionOf(std::initializer_list<Polygon> parts);
// A rounded rectangle as points, so that it can be clipped.
Polygon roundedRectPoints(Rect r, float radius);

Polygon arrowRight(Vec2 c, float size);
Polygon arrowLeft(Vec2 c, float size);
Path checkMark(Vec2 c, float size);
Path cross(Vec2 c, float size);
Path house(Vec2 c, float size); // roof, chimney and body; the door is painted over it
Polygon houseDoor(Vec2 c, float size);
Polygon heart(Vec2 c, float size);
Polygon speaker(Vec2 c, float size); // box and cone, facing right

} // namespace plonkaro::art
