#pragma once
// Shapes as signed distance functions (negative inside) with their bounds, in drawing units.
// The canvas turns the distance into anti-aliased coverage, so every shape gets smooth edges,
// and shapes combine freely (union, intersection, difference, growing, outlining).
#include <functional>
#include <vector>

#include "tools/contentgen/Geometry.h"

namespace ContentGen {

struct Shape {
  std::function<float(Vec)> distance;
  Box bounds;

  float operator()(Vec p) const { return distance(p); }
};

Shape Circle(Vec center, float radius);
Shape Ellipse(Vec center, Vec radii);
Shape RoundRect(Box box, float radius = 0);
// A thick line with round ends.
Shape Segment(Vec a, Vec b, float radius);
// A thick open path with round joints.
Shape Polyline(std::vector<Vec> points, float radius);
// A closed polygon (any winding, may be concave).
Shape Polygon(std::vector<Vec> points);
Shape Star(Vec center, int points, float outer, float inner, float rotation = -Pi / 2);
Shape Heart(Vec center, float size);
// The region below the curve y = height(x) (y grows downwards) within `bounds`.
Shape Below(std::function<float(float)> height, Box bounds);

Shape operator|(Shape a, Shape b);  // union
Shape operator&(Shape a, Shape b);  // intersection
Shape operator-(Shape a, Shape b);  // difference
Shape SmoothUnion(Shape a, Shape b, float k);
Shape Grow(Shape s, float amount);   // negative shrinks
Shape Stroke(Shape s, float width);  // a band of that width centred on the edge
Shape Moved(Shape s, Vec offset);
// The shape under an affine transform that scales uniformly.
Shape Transformed(Shape s, const Xform& xform);

// Points along curves, for polylines and polygons.
std::vector<Vec> QuadraticPoints(Vec a, Vec control, Vec b, int steps = 16);
std::vector<Vec> CubicPoints(Vec a, Vec c1, Vec c2, Vec b, int steps = 20);

}  // namespace ContentGen
