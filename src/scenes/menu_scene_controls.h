#pragma once
// The Setting screen's rows of the controls and the frame rate (frontend/control_settings.h): the
// frame-rate switch and its status above the audio panel, and a "Controls" button that opens the panel
// of key and pad bindings over the screen.
namespace rk {

class GameObject;

void AddControlSettings(GameObject* setting_screen);

}  // namespace rk
