#pragma once
// Routines: C++20 coroutines that the engine steps once per frame. A routine waits for game
// seconds, for the end of the frame, for the next frame, or until a condition holds. The
// scheduler resumes them; routines never resume each other.

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace dravoline {

class Engine;

enum class WaitKind { next_frame, seconds, end_of_frame, until };

class Routine {
 public:
  struct promise_type {
    Engine* engine = nullptr;
    WaitKind wait = WaitKind::next_frame;
    double resume_at = 0;  // game time, for WaitKind::seconds
    std::function<bool()> condition;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// co_await wait_seconds(2.0): resumes once 2 s of game time have passed.
struct wait_seconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await next_frame(): resumes in the next frame's routine step.
struct next_frame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::next_frame; }
  void await_resume() const noexcept {}
};

// co_await end_of_frame(): resumes after this frame's late updates and rendering.
struct end_of_frame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::end_of_frame;
  }
  void await_resume() const noexcept {}
};

// co_await wait_until(cond): resumes in the first routine step in which cond() holds.
struct wait_until {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) {
    h.promise().wait = WaitKind::until;
    h.promise().condition = std::move(condition);
  }
  void await_resume() const noexcept {}
};

}  // namespace dravoline
