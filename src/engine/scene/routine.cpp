#include "engine/scene/routine.h"

namespace hb {

namespace {

// Decides whether a routine waiting on `w` may resume on this tick, counting its timers down.
bool ready(RoutineWait& w, bool frame, double dt, double realDt) {
    switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::Frame:
            return frame;
        case RoutineWait::Kind::FixedStep:
            return !frame;
        case RoutineWait::Kind::Seconds:
            if (!frame) return false;
            w.seconds -= dt;
            return w.seconds <= 0;
        case RoutineWait::Kind::RealSeconds:
            if (!frame) return false;
            w.seconds -= realDt;
            return w.seconds <= 0;
        case RoutineWait::Kind::Until:
            return frame && w.until();
        case RoutineWait::Kind::Child:
            return false;
    }
    return false;
}

bool stepHandle(std::coroutine_handle<Routine::promise_type> h, bool frame, double dt, double realDt) {
    auto& p = h.promise();
    if (p.wait.kind == RoutineWait::Kind::Child) {
        auto child = std::coroutine_handle<Routine::promise_type>::from_address(p.wait.child.address());
        if (!child.done()) {
            stepHandle(child, frame, dt, realDt);
            if (!child.done()) return true;
        }
        // The child ended: the parent carries on at once, in the same tick.
        p.wait = {};
        h.resume();
    } else {
        if (!ready(p.wait, frame, dt, realDt)) return true;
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

bool Routine::step(bool frame, double dt, double realDt) {
    if (done()) return false;
    return stepHandle(h_, frame, dt, realDt);
}

}  // namespace hb
