#include "platform/core/routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace rk {
namespace {
// A wait registered at the current game or real time; tolerance absorbs rounding of summed frame steps.
constexpr double kTimeTolerance = 1e-6;

RoutineState& root_of(Routine::Handle h) { return *h.promise().root; }

void suspend_on(Routine::Handle h, WaitKind kind, double wake_at) {
  RoutineState& s = root_of(h);
  s.wait = kind;
  s.wake_at = wake_at;
  s.suspended_frame = Time::frameCount;
}
}  // namespace

namespace {
// Frames are recycled in size classes of 64 bytes up to 4 KiB; larger frames go to the heap directly.
// A class that runs dry gets a block of frames at once, and each free list is sized for many frames when
// first used, so a game whose routines at once rarely exceed what it had before allocates nothing more.
// Pooled frames are kept for the life of the process. Routines run on the game thread only.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 64;
constexpr std::size_t kFramesPerBlock = 16;
constexpr std::size_t kFreeListReserve = 256;
std::vector<void*>& FreeFrames(std::size_t size_class) {
  static std::vector<void*> pools[kFrameClasses];
  std::vector<void*>& pool = pools[size_class];
  if (pool.capacity() == 0) pool.reserve(kFreeListReserve);
  return pool;
}
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RK_ROUTINE_FRAMES_UNPOOLED 1
#endif
#endif
#ifdef RK_ROUTINE_FRAMES_UNPOOLED
// Under the address sanitizer every frame goes to the heap, so a resumed dead frame is caught.
std::size_t SizeClass(std::size_t) { return kFrameClasses; }
#else
std::size_t SizeClass(std::size_t size) { return (size + kFrameGrain - 1) / kFrameGrain - 1; }
#endif
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t c = SizeClass(size);
  if (c >= kFrameClasses) return ::operator new(size);
  std::vector<void*>& pool = FreeFrames(c);
  if (pool.empty()) {
    const std::size_t frame_size = (c + 1) * kFrameGrain;
    auto* block = static_cast<unsigned char*>(::operator new(frame_size* kFramesPerBlock));
    for (std::size_t i = kFramesPerBlock; i-- > 0;) pool.push_back(block + i * frame_size);
  }
  void* frame = pool.back();
  pool.pop_back();
  return frame;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t c = SizeClass(size);
  if (c >= kFrameClasses) {
    ::operator delete(frame);
    return;
  }
  // Frames are carved from blocks, so one is never handed back to the heap; when the free list cannot grow
  // (memory exhausted) the frame stays unused.
  try {
    FreeFrames(c).push_back(frame);
  } catch (...) {
  }
}

void Routine::promise_type::unhandled_exception() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    log::error(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    log::error("routine stopped by an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

bool Routine::await_suspend(Handle parent) {
  promise_type& child = h_.promise();
  child.root = parent.promise().root;
  child.parent = parent;
  parent.promise().child = h_;
  // The child runs inside the parent's resume; when it finishes without waiting the parent goes straight on.
  h_.resume();
  if (h_.done()) {
    parent.promise().child = {};
    return false;
  }
  return true;
}

void seconds::await_suspend(Routine::Handle h) const {
  suspend_on(h, WaitKind::GameTime, Time::timeAsDouble + duration);
}
void real_seconds::await_suspend(Routine::Handle h) const {
  suspend_on(h, WaitKind::RealTime, Time::realtimeAsDouble + duration);
}
void next_frame::await_suspend(Routine::Handle h) const { suspend_on(h, WaitKind::NextFrame, 0.0); }
void wait_until::await_suspend(Routine::Handle h) {
  suspend_on(h, WaitKind::Until, 0.0);
  root_of(h).until = std::move(predicate);
}

Scheduler::Scheduler() {
  states_.reserve(kReservedStates);
  spare_.reserve(kReservedStates);
  for (size_t i = 0; i < kStatesPerBatch * 4; ++i) spare_.push_back(std::make_unique<RoutineState>());
}

Scheduler::~Scheduler() { StopEverything(); }

RoutineHandle Scheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  // Records are made in batches when none is spare, as frames are, so new peaks of routines at once are rare.
  if (spare_.empty())
    for (size_t i = 0; i < kStatesPerBatch; ++i) spare_.push_back(std::make_unique<RoutineState>());
  std::unique_ptr<RoutineState> state = std::move(spare_.back());
  spare_.pop_back();
  *state = RoutineState{};
  state->id = next_id_++;
  state->owner = owner;
  state->top = h;
  h.promise().root = state.get();
  RoutineState& s = *state;
  states_.push_back(std::move(state));
  const RoutineHandle handle{s.id};
  Drive(s);
  return handle;
}

void Scheduler::Drive(RoutineState& s) {
  Routine::Handle h = s.top;
  while (h.promise().child) h = h.promise().child;
  s.running = true;
  s.wait = WaitKind::None;
  s.until = nullptr;
  h.resume();
  // A finished child hands control back to its parent; the parent's frame owns and frees the child.
  while (h.done() && h != s.top && !s.stopped) {
    Routine::Handle parent = h.promise().parent;
    parent.promise().child = {};
    h = parent;
    h.resume();
  }
  s.running = false;
  if (s.stopped || s.top.done()) Finish(s);
}

void Scheduler::Finish(RoutineState& s) {
  if (s.top) {
    Routine::Handle top = s.top;
    s.top = {};
    top.destroy();
  }
  s.stopped = true;
  s.until = nullptr;
  if (ticking_ == 0) Compact();
}

void Scheduler::Stop(RoutineHandle handle) {
  for (auto& s : states_) {
    if (s->id != handle.id || s->stopped) continue;
    s->stopped = true;
    if (!s->running) Finish(*s);
    return;
  }
}

void Scheduler::StopAll(const Component* owner) {
  ++ticking_;
  for (size_t i = 0; i < states_.size(); ++i) {
    RoutineState& s = *states_[i];
    if (s.owner != owner || s.stopped) continue;
    s.stopped = true;
    if (!s.running) Finish(s);
  }
  --ticking_;
  if (ticking_ == 0) Compact();
}

void Scheduler::StopEverything() {
  ++ticking_;
  for (size_t i = 0; i < states_.size(); ++i) {
    RoutineState& s = *states_[i];
    s.stopped = true;
    if (!s.running) Finish(s);
  }
  --ticking_;
  if (ticking_ == 0) Compact();
}

void Scheduler::Tick() {
  ++ticking_;
  const uint64_t frame = Time::frameCount;
  const size_t n = states_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState& s = *states_[i];
    if (s.stopped || s.running || s.suspended_frame >= frame) continue;
    bool ready = false;
    switch (s.wait) {
      case WaitKind::GameTime:
        ready = Time::timeAsDouble + kTimeTolerance >= s.wake_at;
        break;
      case WaitKind::RealTime:
        ready = Time::realtimeAsDouble + kTimeTolerance >= s.wake_at;
        break;
      case WaitKind::NextFrame:
      case WaitKind::None:
        ready = true;
        break;
      case WaitKind::Until:
        ready = !s.until || s.until();
        break;
    }
    if (ready) Drive(s);
  }
  --ticking_;
  if (ticking_ == 0) Compact();
}

void Scheduler::Compact() {
  size_t out = 0;
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i]->stopped && !states_[i]->running)
      spare_.push_back(std::move(states_[i]));
    else
      states_[out++] = std::move(states_[i]);
  }
  states_.resize(out);
}

size_t Scheduler::running() const {
  return static_cast<size_t>(
      std::count_if(states_.begin(), states_.end(), [](const auto& s) { return !s->stopped; }));
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
  for (const auto& s : states_)
    if (s->id == handle.id) return !s->stopped;
  return false;
}

}  // namespace rk
