// Any bytes as a replay file: the reader answers with a recording or an error naming the line, and what it
// reads obeys the format's own bounds (frames no more than the file's bytes, finite numbers).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/replay_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = rk::ParseReplay(text, "fuzz.replay");
  const auto* log = std::get_if<rk::ReplayLog>(&parsed);
  if (!log) return 0;
  if (log->frame_count > size || log->frames.size() > size + 1) std::abort();
  if (!std::isfinite(log->dt) || !(log->dt > 0.0)) std::abort();
  for (uint64_t i = 1; i <= log->frames.size(); ++i) {
    if (!std::isfinite(log->StepOf(i))) std::abort();
    for (const rk::ReplayInput& in : log->frames[i - 1].inputs)
      if (!std::isfinite(in.x) || !std::isfinite(in.y)) std::abort();
  }
  // What was read writes back and reads again to the same store.
  auto again = rk::ParseReplay(rk::ReplayHeader(*log) + rk::ReplayStoreLine("store-end", log->end_store));
  const auto* reread = std::get_if<rk::ReplayLog>(&again);
  if (!reread || rk::StoreDifference(reread->start_store, log->start_store) != "" ||
      rk::StoreDifference(reread->end_store, log->end_store) != "")
    std::abort();
  return 0;
}
