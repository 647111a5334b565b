#pragma once
// The Setting screen's rows for the quality level and the way into the car garage.
namespace rk {

class GameObject;

// Adds the rows under the volume sliders of `screen`, with an options Manager of their own.
void GarageSettingRows(GameObject* screen);

}  // namespace rk
