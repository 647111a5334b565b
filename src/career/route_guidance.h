#pragma once
// The way through the map: a guidance line on the minimap from the rickshaw through the remaining route
// points (shortening as points are passed), the builder of such a line, and the marker of a checkpoint.
//
// Line layout: vertex k is route point (number of points - 1 - k), so the last vertex is the current point,
// the one that rides with the rickshaw.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class Image;
class LineRenderer;

class MinimapNavigation : public Component {
 public:
  Ref<LineRenderer> line;
  std::vector<Ref<GameObject>> Points;  // the route points in driving order
  Ref<GameObject> PointParrent;         // parent whose children are the route points
  Ref<GameObject> Player;               // the rickshaw
  float distance = 0.0f;                // m from the rickshaw to the next point, this frame
  int currentPoint = 0;                 // the point the line starts at (it rides with the rickshaw)
  float offsetDistance = 8.0f;          // m: how close the rickshaw comes to a point to pass it
  int totalPositionCount = 83;          // the line's vertex count; set to the number of points at Start

  void GetAllPoints();

  void Start() override;
  void Update() override;
};

class minmapLineMaker : public Component {
 public:
  Ref<LineRenderer> line;
  std::vector<Ref<GameObject>> Points;
  Ref<GameObject> Level;  // whose children are the route points
  int count = 0;          // next vertex to write
  Ref<GameObject> parent;

  void GetAllPoints();
  void MakeLine();
  void Clear();
  void ReverseOrderOfChildern();
};

// Picks a checkpoint's marker: the finish sprite in a race ("Multiplayer" 1), else the checkpoint sprite,
// after which the marker's object switches itself off.
class checkpointenabler : public Component {
 public:
  Ref<Image> cp;
  std::string Cp = "checkpoint";  // sprite names
  std::string Finl = "finish";

  void OnEnable() override;
};

}  // namespace rk
