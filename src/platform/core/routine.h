#pragma once
// Routines: C++20 coroutines that run across frames on the game loop.
//
//   Routine Blink(float seconds) { while (true) { Toggle(); co_await rk::seconds(seconds); } }
//   StartCoroutine(Blink(0.2f));
//
// Waits: `seconds(t)` in game time (stopped while the time scale is 0; t = 0 continues on the next frame),
// `real_seconds(t)` in real time (runs while paused), `next_frame()`, `wait_until(pred)` (checked once a
// frame). `co_await OtherRoutine()` runs another routine as a child and continues when it has finished.
// A routine belongs to the component that started it; once stopped, or once its owner is deactivated or
// destroyed, it is never resumed again.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rk {

class Component;
struct RoutineState;

class Routine {
 public:
  struct promise_type {
    RoutineState* root = nullptr;
    std::coroutine_handle<promise_type> parent;
    std::coroutine_handle<promise_type> child;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
    // Coroutine frames come from a recycling pool, so starting routines in steady state allocates nothing.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Awaiting a routine runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  Handle h_;
};

// Identifies a started routine; stopping a finished or stopped routine does nothing.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

enum class WaitKind { None, GameTime, RealTime, NextFrame, Until };

struct RoutineState {
  uint64_t id = 0;
  Component* owner = nullptr;
  Routine::Handle top;
  WaitKind wait = WaitKind::None;
  double wake_at = 0.0;
  std::function<bool()> until;
  uint64_t suspended_frame = 0;
  bool stopped = false;
  bool running = false;
};

struct seconds {
  explicit seconds(float d) : duration(d) {}
  float duration;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct real_seconds {
  explicit real_seconds(float d) : duration(d) {}
  float duration;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct next_frame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct wait_until {
  explicit wait_until(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Runs the routines of one engine. Owned by the engine; components reach it through StartCoroutine.
class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  // Runs the routine at once up to its first wait.
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component* owner);
  void StopEverything();
  // Resumes every routine whose wait is over (not those that suspended during this frame).
  void Tick();
  size_t running() const;
  bool IsRunning(RoutineHandle handle) const;

 private:
  void Drive(RoutineState& state);
  void Finish(RoutineState& state);
  void Compact();
  // Room for this many routines at once before the lists grow.
  static constexpr size_t kReservedStates = 256;
  static constexpr size_t kStatesPerBatch = 16;
  std::vector<std::unique_ptr<RoutineState>> states_;
  std::vector<std::unique_ptr<RoutineState>> spare_;  // finished records, reused by Start
  uint64_t next_id_ = 1;
  int ticking_ = 0;
};

}  // namespace rk
