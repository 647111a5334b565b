/*
 * Turns a live run into the lines of a replay file, and feeds a parsed file back into a later run,
 * both as frame listeners. The recorder writes the header before the first scene, then the step,
 * input and state hash after each frame, and closes with the frame count and the final store. The
 * player restores the start store, injects a frame's input before the frame and compares the hash
 * after it. Both advance their counter only in AfterFrame, so until then the coming frame's number
 * is the counter plus one.
 */
#include "app/replay.h"

#include <fmt/format.h>

#include <type_traits>

#include "app/game_app.h"
#include "platform/core/app_settings.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/key_names.h"

namespace rk {
namespace {

// CommandsBefore returns a reference, so an index outside the log needs an empty list that
// outlives the call.
const std::vector<std::string> kNoCommands;

}  // namespace

// ----- Recorder -----

ReplayRecorder::ReplayRecorder(std::string path, const HostOptions& options) : path_(std::move(path)) {
  // The header is only filled in here. It cannot be written yet because it ends with the start
  // store, which BeforeFirstScene supplies.
  header_.seed = options.seed;
  header_.dt = options.dt;
  header_.scene = options.scene;
  header_.online = options.online;
  header_.clock = options.clock;
  out_.open(path_, std::ios::binary | std::ios::trunc);
  if (!out_) error_ = "cannot write the replay file " + path_;
}

// Finish does its work once, so an earlier explicit call makes this one harmless.
ReplayRecorder::~ReplayRecorder() { Finish(); }

bool ReplayRecorder::Records(const scenario::Command& command) {
  return std::visit(
      [](const auto& c) {
        using T = std::decay_t<decltype(c)>;
        // A command type missing from this list is not recorded. A new command that changes the
        // game without passing through Input has to be added, or its effect will be absent from
        // the replay.
        return std::is_same_v<T, scenario::Call> || std::is_same_v<T, scenario::SetStore> ||
               std::is_same_v<T, scenario::SetField> || std::is_same_v<T, scenario::DeleteStore> ||
               std::is_same_v<T, scenario::ClearStore> || std::is_same_v<T, scenario::Online> ||
               std::is_same_v<T, scenario::Clock> || std::is_same_v<T, scenario::Restart> ||
               std::is_same_v<T, scenario::Hold>;
      },
      command);
}

void ReplayRecorder::Write(const std::string& text) {
  // The first error sticks: nothing more is written after it, and ok() stays false.
  if (!error_.empty()) return;
  out_ << text;
  if (!out_) error_ = "cannot write the replay file " + path_;
}

// A command given after frame 41 is filed under 42, the frame it precedes. After the last frame
// this gives one number past the end, which ParseReplay accepts for commands.
void ReplayRecorder::Command(std::string_view text) { Write(fmt::format("c {} {}\n", frames_ + 1, text)); }

void ReplayRecorder::BeforeFirstScene(GameApp& app) {
  if (started_) return;  // a restart inside the run: its store is the run's own doing
  started_ = true;
  header_.start_store = SnapshotStore(app.store());
  Write(ReplayHeader(header_));
}

void ReplayRecorder::CaptureInput(uint64_t frame) {
  // The input phase already ran: what it applied is this frame's pointer events and key edges.
  for (const PointerEvent& e : Input::frameEvents()) {
    ReplayInput in;
    in.kind = e.kind == PointerEvent::Kind::Down ? ReplayInput::Kind::Down
              : e.kind == PointerEvent::Kind::Up ? ReplayInput::Kind::Up
                                                 : ReplayInput::Kind::Move;
    in.code = e.button;
    in.x = e.x;
    // Flips y, since the player passes the recorded value straight to PointerDown and its
    // siblings: with a height of 1080, an event at 200 is written as 880.
    in.y = static_cast<float>(Screen::height) - e.y;
    Write(ReplayInputLine(frame, in));
  }
  // Polling goes by key index, so keys that change in the same frame are recorded in index order,
  // not in the order they were pressed.
  for (int k = 0; k < kKeyCount; ++k) {
    const std::string_view name = KeyName(k);
    const bool down = Input::GetKeyDown(name), up = Input::GetKeyUp(name);
    if (!down && !up) continue;
    ReplayInput in;
    in.code = k;
    if (down && up) {
      // Both edges in one frame: the key ends held when it was released first and pressed again.
      const bool held = Input::GetKey(name);
      in.kind = held ? ReplayInput::Kind::KeyUp : ReplayInput::Kind::KeyDown;
      Write(ReplayInputLine(frame, in));
      in.kind = held ? ReplayInput::Kind::KeyDown : ReplayInput::Kind::KeyUp;
      Write(ReplayInputLine(frame, in));
    } else {
      in.kind = down ? ReplayInput::Kind::KeyDown : ReplayInput::Kind::KeyUp;
      Write(ReplayInputLine(frame, in));
    }
  }
  const float tilt = Input::acceleration().x;
  // Only changes are written. last_tilt_ starts at 0, so a run that never tilts has no tilt
  // records.
  if (tilt != last_tilt_) {
    ReplayInput in;
    in.kind = ReplayInput::Kind::Tilt;
    in.x = tilt;
    Write(ReplayInputLine(frame, in));
    last_tilt_ = tilt;
  }
}

void ReplayRecorder::AfterFrame(GameApp& app, double real_dt) {
  const uint64_t frame = ++frames_;
  // A frame without this record gets the header's step from ReplayLog::StepOf.
  if (real_dt != header_.dt) Write(fmt::format("d {} {}\n", frame, real_dt));
  CaptureInput(frame);
  // ParseReplay insists on exactly 16 hex digits, hence the zero padding.
  Write(fmt::format("h {} {:016x}\n", frame, hasher_.Hash(app.engine())));
}

// Finish has no app to ask, so the final store is copied while the app is still at hand.
void ReplayRecorder::BeforeStop(GameApp& app) { end_store_ = SnapshotStore(app.store()); }

bool ReplayRecorder::Finish() {
  if (finished_) return ok();
  finished_ = true;
  // Without a start no header was written, and closing records alone would not parse as a replay
  // file.
  if (!started_) return ok();
  Write(fmt::format("frames {}\n", frames_));
  Write(ReplayStoreLine("store-end", end_store_));
  // Flushing before the test brings buffered write errors out while they can still be reported.
  out_.flush();
  if (!out_ && error_.empty()) error_ = "cannot write the replay file " + path_;
  out_.close();
  return ok();
}

// ----- Player -----

ReplayPlayer::ReplayPlayer(ReplayLog log) : log_(std::move(log)) {}

const std::vector<std::string>& ReplayPlayer::CommandsBefore(uint64_t index) const {
  if (index >= 1 && index <= log_.frames.size()) return log_.frames[index - 1].commands;
  return kNoCommands;
}

void ReplayPlayer::BeforeFirstScene(GameApp& app) {
  // A restart inside the run may come through here again; restoring a second time would discard
  // what the run has stored since.
  if (restored_) return;
  restored_ = true;
  RestoreStore(app.store(), log_.start_store);
}

void ReplayPlayer::BeforeFrame(GameApp& app, double) {
  const uint64_t index = played_ + 1;
  // Up to frame_count the access below is in range, because ParseReplay makes `frames` at least
  // that long.
  if (index > log_.frame_count) return;
  InputSystem& in = app.input();
  for (const ReplayInput& e : log_.frames[index - 1].inputs) {
    switch (e.kind) {
      case ReplayInput::Kind::Down:
        in.PointerDown(e.x, e.y, e.code);
        break;
      case ReplayInput::Kind::Move:
        in.PointerMove(e.x, e.y);
        break;
      case ReplayInput::Kind::Up:
        in.PointerUp(e.x, e.y, e.code);
        break;
      case ReplayInput::Kind::KeyDown:
        in.KeyDown(KeyName(e.code));
        break;
      case ReplayInput::Kind::KeyUp:
        in.KeyUp(KeyName(e.code));
        break;
      case ReplayInput::Kind::Tilt:
        in.SetTilt(e.x);
        break;
    }
  }
}

void ReplayPlayer::AfterFrame(GameApp& app, double) {
  const uint64_t index = ++played_;
  // Frames are still counted after a mismatch but no longer compared, so the first differing frame
  // stays the one reported.
  if (first_mismatch_ || index > log_.frame_count) return;
  const auto& recorded = log_.frames[index - 1].hash;
  // A frame recorded without a hash goes unchecked.
  if (recorded && *recorded != hasher_.Hash(app.engine())) first_mismatch_ = index;
}

void ReplayPlayer::BeforeStop(GameApp& app) { end_store_ = SnapshotStore(app.store()); }

std::string ReplayPlayer::EndStoreDifference() const {
  // A recording that lacks its frame count or end store offers nothing reliable to compare with.
  if (!log_.complete) return {};
  return StoreDifference(log_.end_store, end_store_);
}

}  // namespace rk
