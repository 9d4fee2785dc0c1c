#pragma once

// A small tour definition for the tour's tests: the guide's 19 transitions and 3 animations as the
// shipped tour has them, poses of one simple figure (the same elements in each, coordinates telling
// the poses apart), and the 19 chapters with their triggers, each with one to three steps.

#include <string>

#include <QPointF>

namespace quillon::test {

// The definition's JSON text.
std::string SmallTourDefinition();

// The first point of the named pose's path: (10 × the pose's place in the pose list, 0).
QPointF SmallTourPoseFirstPoint(const std::string& PoseName);

}  // namespace quillon::test
