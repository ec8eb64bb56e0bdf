// Routines: work that waits, written as C++20 coroutines and stepped by the frame loop.
//
//     Routine Door::swing() {
//         co_await wait(0.5f);
//         while (angle < openAngle) { angle += 90 * world().deltaTime(); co_await nextFrame(); }
//     }
//
// A routine belongs to a component (startRoutine) and ends with it. g++ 12 mishandles temporaries
// with destructors inside a co_await expression: name such an awaitable first
// (`auto until = waitUntil(...); co_await until;`).
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace hb {

struct RoutineWait {
    enum class Kind { None, Frame, Seconds, Until, Child };
    Kind kind = Kind::None;
    double seconds = 0;  // for Seconds: the remaining time
    std::function<bool()> until;
    std::coroutine_handle<> child;
};

class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        std::coroutine_handle<promise_type> parent;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }

    // Advances the innermost waiting routine by one frame of `dt` game seconds. Returns false once
    // the whole chain has ended. Rethrows what the routine threw.
    bool step(double dt);

    // Awaiting a routine runs it to its end inside the caller.
    bool await_ready() const noexcept { return done(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> caller) noexcept {
        caller.promise().wait = RoutineWait{RoutineWait::Kind::Child, 0, {}, h_};
    }
    void await_resume() const {
        if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
    }

  private:
    void destroy() {
        if (h_) std::exchange(h_, {}).destroy();
    }
    Handle h_;
};

// Awaitables.
struct WaitAwaitable {
    RoutineWait::Kind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        h.promise().wait = RoutineWait{kind, seconds, {}, {}};
    }
    void await_resume() const noexcept {}
};
inline WaitAwaitable nextFrame() {
    return {RoutineWait::Kind::Frame, 0};
}
// Scaled game seconds.
inline WaitAwaitable wait(double seconds) {
    return {RoutineWait::Kind::Seconds, seconds};
}

struct UntilAwaitable {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        h.promise().wait = RoutineWait{RoutineWait::Kind::Until, 0, condition, {}};
    }
    void await_resume() const noexcept {}
};
// Resumes on the first frame on which the condition holds.
inline UntilAwaitable waitUntil(std::function<bool()> condition) {
    return {std::move(condition)};
}

}  // namespace hb
