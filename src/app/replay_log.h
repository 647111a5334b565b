#pragma once
// The replay file: what a run took as input, frame by frame, and the state it reached.
//
// A text file, one record a line, frames numbered from 1 in the order the host ran them:
//   rickshaw-replay 1
//   option seed 7 | option dt 0.016666666666666666 | option scene 3 | option online true | option clock ISO
//   store-start {JSON}  the store before the first scene: key -> {"int": n} | {"float": x} | {"string": s};
//                       a key or string that is not UTF-8 as "key-bytes" / "string-bytes" (hex), a float
//                       that is not finite as "float-bits" (its 32 bits as a whole number)
//   c FRAME TEXT        a scenario command (as written) applied before FRAME
//   d FRAME DT          the real frame step of FRAME when it is not the `dt` option (a desktop run)
//   e FRAME down X Y BUTTON | move X Y | up X Y BUTTON | key down NAME | key up NAME | tilt X
//                       input applied in FRAME's input phase; pointer positions in pixels, origin top-left
//   h FRAME HASH        the state hash after FRAME (16 hex digits)
//   frames N
//   store-end {JSON}    the store at the end
// Floats are written in their shortest exact form, so a replay feeds the game the same bits.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rk {

class ProgressStore;

struct ReplayInput {
  enum class Kind { Down, Move, Up, KeyDown, KeyUp, Tilt };
  Kind kind = Kind::Move;
  int code = 0;              // pointer button, or key index
  float x = 0.0f, y = 0.0f;  // pixels, origin top-left (tilt: x only)
  bool operator==(const ReplayInput&) const = default;
};

struct ReplayStoreEntry {
  enum class Type { Int, Float, String };
  std::string key;
  Type type = Type::Int;
  int32_t i = 0;
  float f = 0.0f;
  std::string s;
  // Bit-exact, as the store keeps values: a NaN equals the same NaN, -0 differs from 0.
  bool operator==(const ReplayStoreEntry& o) const;
};

struct ReplayFrame {
  std::optional<double> dt;  // set when this frame's step differs from the run's `dt`
  std::vector<std::string> commands;
  std::vector<ReplayInput> inputs;
  std::optional<uint64_t> hash;
};

struct ReplayLog {
  uint64_t seed = 1;
  double dt = 1.0 / 60.0;
  std::string scene;
  std::optional<bool> online;
  std::string clock;
  std::vector<ReplayStoreEntry> start_store;
  std::vector<ReplayStoreEntry> end_store;
  // frames[0] is frame 1. One entry past frame_count may hold the commands applied after the last frame.
  std::vector<ReplayFrame> frames;
  uint64_t frame_count = 0;
  bool complete = false;  // the file ended with its frame count and end store

  // The step of frame `index` (1-based).
  double StepOf(uint64_t index) const;
};

// Reads a replay file's text; the error names the line and the problem: "FILE:LINE: message" when `file`
// is given, "line LINE: message" otherwise. Frame numbers above the file's length in bytes are refused
// (a recording holds a line for every frame), as are non-finite steps and positions and stored numbers
// out of their type's range.
std::variant<ReplayLog, std::string> ParseReplay(std::string_view text, std::string_view file = {});

// Pieces of the file, for the streaming recorder.
std::string ReplayHeader(const ReplayLog& options_and_start_store);
std::string ReplayInputLine(uint64_t frame, const ReplayInput& input);
std::string ReplayStoreLine(std::string_view tag, const std::vector<ReplayStoreEntry>& entries);

std::vector<ReplayStoreEntry> SnapshotStore(const ProgressStore& store);
// Empties the store and writes these entries.
void RestoreStore(ProgressStore& store, const std::vector<ReplayStoreEntry>& entries);
// The first difference between two store snapshots ("key Currency: 992 recorded, 990 replayed"), or empty.
std::string StoreDifference(const std::vector<ReplayStoreEntry>& recorded,
                            const std::vector<ReplayStoreEntry>& replayed);

}  // namespace rk
