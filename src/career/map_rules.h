#pragma once
// Two rules of the open map's wiring that keep every volume paying once.
//
// The layer matrix: a map volume meets the rickshaw's body only (not its seat, not passengers, traffic
// or pedestrians), so a pass through a coin or a light is one enter and one exit; the seat meets only
// the passengers (default layer); pedestrians meet only the rickshaw.
//
// The volume check: a coin or checkpoint volume is switched off by its `coineffect` when collected; one
// without it would stay on and pay at every pass. Such a volume, and a toll plaza without its animator,
// is a scene error: the check names it, and the scene leaves it out.
#include <string>
#include <vector>

namespace rk {

class GameObject;

void SetCareerLayerMatrix();

// Problems of the volumes under `root` (and `root` itself), one line each naming the volume.
std::vector<std::string> CheckMapVolumes(GameObject& root);
// Checks the volumes under `root`, logs each problem, and switches off and untags each faulty volume.
int RejectFaultyVolumes(GameObject& root);

}  // namespace rk
