#pragma once
// Scene 3's moving details, which hold no game rule: the rickshaw's rolling and steering wheels and its
// mudguard, rolling traffic wheels, spinning pickup tokens, the transformations' props (the tank's treads
// and automatic gun, the UFO's light ring, the jet's rotor) and the lane markers' layout marks.
#include <vector>

namespace rk {

class CarControls;
class GameObject;
class ObjectPool;
struct EndlessLookData;

void DressPlayerRickshaw(CarControls& car, const EndlessLookData& look);
// Every traffic kind's copies get rolling wheels (the parts named "wheel" of their body).
void DressTrafficWheels(ObjectPool& pool, const EndlessLookData& look);
// Spins a pickup token about its upright axis, degrees per second.
void SpinToken(GameObject* token, float degrees_per_second);
void MarkLanes(const std::vector<GameObject*>& markers);

}  // namespace rk
