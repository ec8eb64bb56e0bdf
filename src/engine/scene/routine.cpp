#include "engine/scene/routine.h"

namespace hb {

namespace {

// Decides whether a routine waiting on `w` may resume on this tick, counting its timers down.
bool ready(RoutineWait& w, double dt) {
    switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::Frame:
            return true;
        case RoutineWait::Kind::Seconds:
            w.seconds -= dt;
            return w.seconds <= 0;
        case RoutineWait::Kind::Until:
            return w.until();
        case RoutineWait::Kind::Child:
            return false;
    }
    return false;
}

bool stepHandle(std::coroutine_handle<Routine::promise_type> h, double dt) {
    auto& p = h.promise();
    if (p.wait.kind == RoutineWait::Kind::Child) {
        auto child = std::coroutine_handle<Routine::promise_type>::from_address(p.wait.child.address());
        if (!child.done()) {
            stepHandle(child, dt);
            if (!child.done()) return true;
        }
        // The child ended: the parent carries on at once, in the same tick.
        p.wait = {};
        h.resume();
    } else {
        if (!ready(p.wait, dt)) return true;
        p.wait = {};
        h.resume();
    }
    // A parent that just awaited a child that is ready at once runs the child now.
    while (!h.done() && p.wait.kind == RoutineWait::Kind::Child) {
        auto child = std::coroutine_handle<Routine::promise_type>::from_address(p.wait.child.address());
        if (!child.done()) {
            if (child.promise().wait.kind == RoutineWait::Kind::None) {
                child.resume();
                // Hand the child's first real wait back to the normal path.
                if (!child.done()) return true;
            } else {
                return true;
            }
        }
        p.wait = {};
        h.resume();
    }
    if (h.done() && p.error) std::rethrow_exception(p.error);
    return !h.done();
}

}  // namespace

bool Routine::step(double dt) {
    if (done()) return false;
    return stepHandle(h_, dt);
}

}  // namespace hb
