/*
 * Collects host input between frames and turns it into the state the rest of the frame reads. The
 * host-facing calls append an Event to queue_, after scaling normalised coordinates to pixels,
 * looking up key names and turning away bad buttons. BeginFrame clears the previous frame's edges,
 * takes the whole queue as one batch and runs Apply on it in arrival order, which is where the
 * shared state() and its pointer event list change. Order matters, since Apply judges an event by
 * the held flags and positions that earlier ones left behind.
 */
#include "platform/input/input_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/app_settings.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input_state.h"

namespace rk {
namespace {

using input_detail::state;

// Host positions are top-left with y down; the state keeps the bottom-left origin with y up.
glm::vec2 FromTopLeft(float x, float y) { return {x, static_cast<float>(Screen::height) - y}; }

// Apply uses the code as an array index without a check of its own, so a bad button has to be
// stopped before it is queued.
bool ValidButton(int button) { return button >= 0 && button < Input::kButtonCount; }

}  // namespace

InputSystem::InputSystem() {
  // Enough for a busy frame of mouse moves; the queue keeps its capacity from then on.
  queue_.reserve(64);
  // BeginFrame swaps the two vectors, so both take turns as the queue and both need the room.
  applying_.reserve(64);
}

void InputSystem::PointerDown(float x, float y, int button) {
  if (ValidButton(button)) queue_.push_back({Event::Kind::PointerDown, button, x, y});
}

void InputSystem::PointerMove(float x, float y) { queue_.push_back({Event::Kind::PointerMove, 0, x, y}); }

void InputSystem::PointerUp(float x, float y, int button) {
  if (ValidButton(button)) queue_.push_back({Event::Kind::PointerUp, button, x, y});
}

// Queues no coordinates, so Apply leaves position and delta alone and reports the release where
// the pointer last was.
void InputSystem::PointerUp(int button) {
  if (ValidButton(button)) queue_.push_back({Event::Kind::PointerUpHere, button});
}

// Scaled by the screen size at the time of the call: nx = 0.5 on a screen 1280 wide queues x =
// 640. The y axis is flipped later, in Apply.
void InputSystem::PointerDownNormalized(double nx, double ny, int button) {
  PointerDown(static_cast<float>(nx * Screen::width), static_cast<float>(ny * Screen::height), button);
}

void InputSystem::PointerMoveNormalized(double nx, double ny) {
  PointerMove(static_cast<float>(nx * Screen::width), static_cast<float>(ny * Screen::height));
}

void InputSystem::PointerUpNormalized(double nx, double ny, int button) {
  PointerUp(static_cast<float>(nx * Screen::width), static_cast<float>(ny * Screen::height), button);
}

void InputSystem::SecondFingerDown(float x, float y) { queue_.push_back({Event::Kind::SecondDown, 0, x, y}); }
void InputSystem::SecondFingerMove(float x, float y) { queue_.push_back({Event::Kind::SecondMove, 0, x, y}); }
void InputSystem::SecondFingerUp() { queue_.push_back({Event::Kind::SecondUp}); }
void InputSystem::SecondFingerDownNormalized(double nx, double ny) {
  SecondFingerDown(static_cast<float>(nx * Screen::width), static_cast<float>(ny * Screen::height));
}
void InputSystem::SecondFingerMoveNormalized(double nx, double ny) {
  SecondFingerMove(static_cast<float>(nx * Screen::width), static_cast<float>(ny * Screen::height));
}

// The name becomes an index here, so Apply can go straight to the key's entry and an unknown name
// queues nothing.
void InputSystem::KeyDown(std::string_view name) {
  if (const auto index = KeyIndex(name))
    queue_.push_back({Event::Kind::KeyDown, *index});
  else
    input_detail::ReportUnknownName("key", name);
}

void InputSystem::KeyUp(std::string_view name) {
  if (const auto index = KeyIndex(name))
    queue_.push_back({Event::Kind::KeyUp, *index});
  else
    input_detail::ReportUnknownName("key", name);
}

void InputSystem::SetTilt(float x) { queue_.push_back({Event::Kind::Tilt, 0, x}); }

// Waiting input goes first, so a press queued before this call does not show up. The releases are
// worked out in Apply at the next BeginFrame, and input queued after the call is applied behind
// them.
void InputSystem::ReleaseAll() {
  queue_.clear();
  queue_.push_back({Event::Kind::ReleaseAll});
}

// Edges, delta and the event list last one frame; held flags, positions and the tilt carry over.
void InputSystem::BeginFrame() {
  auto& s = state();
  for (auto& b : s.buttons) b.down = b.up = false;
  for (auto& k : s.keys) k.down = k.up = false;
  s.second.down = s.second.up = false;
  s.delta = glm::vec2(0.0f);
  s.event_count = 0;
  // Listeners of the frame may queue new input (a scenario between frames): apply a stable batch.
  applying_.swap(queue_);
  for (const Event& e : applying_) Apply(e);
  // The next swap makes this vector the queue again, so events left in it would be applied a
  // second time two frames later.
  applying_.clear();
  s.applied_frame = Time::frameCount;
}

// Reads the position from the state, so Apply has to update it before calling. Finger 0 is the
// pointer, any other value the second finger.
void InputSystem::AddFrameEvent(PointerEvent::Kind k, int button, int finger) {
  auto& s = state();
  const glm::vec2 at = finger == 0 ? s.position : s.second_position;
  // Consecutive moves of one finger merge into one: the UI only needs where it went.
  if (k == PointerEvent::Kind::Move && s.event_count > 0 &&
      s.events[s.event_count - 1].kind == PointerEvent::Kind::Move &&
      s.events[s.event_count - 1].finger == finger) {
    // Comparing with the last entry alone keeps the order against presses: Move, Move, Down, Move
    // is stored as Move, Down, Move.
    s.events[s.event_count - 1].x = at.x;
    s.events[s.event_count - 1].y = at.y;
    return;
  }
  // Once the array is full, new entries are dropped, but Apply still updates held flags, edges and
  // positions. The static flag keeps the warning to one line per run.
  if (s.event_count == s.events.size()) {
    static bool reported = false;
    if (!reported) log::warn("input: too many pointer events in one frame; the rest are dropped");
    reported = true;
    return;
  }
  s.events[s.event_count++] = PointerEvent{k, button, at.x, at.y, finger};
}

// Down and up are separate flags, so a press and a release in one batch leave held false with both
// edges set, and a quick tap is not lost.
void InputSystem::Apply(const Event& e) {
  auto& s = state();
  switch (e.kind) {
    case Event::Kind::PointerDown: {
      // Where a new touch lands is not movement.
      s.position = FromTopLeft(e.x, e.y);
      s.pointer_known = true;
      auto& b = s.buttons[static_cast<size_t>(e.code)];
      if (b.held) {
        // A second press without a release: the pointer only moved there.
        AddFrameEvent(PointerEvent::Kind::Move, 0);
        break;
      }
      b.down = b.held = true;
      AddFrameEvent(PointerEvent::Kind::Down, e.code);
      break;
    }
    case Event::Kind::PointerMove: {
      const glm::vec2 p = FromTopLeft(e.x, e.y);
      // The first known position has nothing to be measured from and adds no delta. Later moves
      // add up: x from 100 to 110 to 105 gives 10 - 5 = 5.
      if (s.pointer_known) s.delta += p - s.position;
      s.position = p;
      s.pointer_known = true;
      AddFrameEvent(PointerEvent::Kind::Move, 0);
      break;
    }
    case Event::Kind::PointerUp:
    case Event::Kind::PointerUpHere: {
      // PointerUpHere has x and y at their default 0, which must not be taken for a position. A
      // release with a position counts as movement even when the button turns out not to be held.
      if (e.kind == Event::Kind::PointerUp) {
        const glm::vec2 p = FromTopLeft(e.x, e.y);
        if (s.pointer_known) s.delta += p - s.position;
        s.position = p;
        s.pointer_known = true;
      }
      auto& b = s.buttons[static_cast<size_t>(e.code)];
      if (!b.held) break;  // a release without a press (focus regained mid-drag) is not an edge
      b.held = false;
      b.up = true;
      AddFrameEvent(PointerEvent::Kind::Up, e.code);
      break;
    }
    case Event::Kind::KeyDown: {
      auto& k = s.keys[static_cast<size_t>(e.code)];
      if (!k.held) k.down = true;  // key repeat is not a new press
      k.held = true;
      break;
    }
    case Event::Kind::KeyUp: {
      auto& k = s.keys[static_cast<size_t>(e.code)];
      // After ReleaseAll the real key release may still arrive; it finds the key not held and sets
      // no second edge.
      if (!k.held) break;
      k.held = false;
      k.up = true;
      break;
    }
    case Event::Kind::Tilt:
      // std::clamp would let a NaN through, so a non-finite reading becomes 0; infinity also gives
      // 0, not 1.
      s.acceleration.x = std::isfinite(e.x) ? std::clamp(e.x, -1.0f, 1.0f) : 0.0f;
      break;
    case Event::Kind::SecondDown:
      // The second finger adds nothing to delta, which follows the pointer alone.
      s.second_position = FromTopLeft(e.x, e.y);
      if (s.second.held) {
        AddFrameEvent(PointerEvent::Kind::Move, 0, 1);
        break;
      }
      s.second.down = s.second.held = true;
      AddFrameEvent(PointerEvent::Kind::Down, 0, 1);
      break;
    case Event::Kind::SecondMove:
      s.second_position = FromTopLeft(e.x, e.y);
      // The position is followed in either case, but a move is reported only while the finger is
      // down.
      if (s.second.held) AddFrameEvent(PointerEvent::Kind::Move, 0, 1);
      break;
    case Event::Kind::SecondUp:
      if (!s.second.held) break;
      s.second.held = false;
      s.second.up = true;
      AddFrameEvent(PointerEvent::Kind::Up, 0, 1);
      break;
    case Event::Kind::ReleaseAll:
      // What is held gets an up edge in this frame, as with a normal release. The second finger is
      // reported first, then the buttons in index order, at their last positions; keys have no
      // entries in the event list.
      if (s.second.held) {
        s.second.held = false;
        s.second.up = true;
        AddFrameEvent(PointerEvent::Kind::Up, 0, 1);
      }
      for (size_t i = 0; i < s.buttons.size(); ++i) {
        if (!s.buttons[i].held) continue;
        s.buttons[i].held = false;
        s.buttons[i].up = true;
        AddFrameEvent(PointerEvent::Kind::Up, static_cast<int>(i));
      }
      for (auto& k : s.keys) {
        if (k.held) k.up = true;
        k.held = false;
      }
      break;
  }
}

}  // namespace rk
