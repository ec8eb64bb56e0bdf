/*
 * Turns a stream of window events into state that can be queried. handle records each event and
 * updates touches, mouse, keys or text according to its type. Held keys and buttons carry over
 * between frames, while presses, releases, motion and text gather until beginFrame clears them, so
 * it must run before a frame's events are fed in.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace hb {

void Input::beginFrame() {
    events_.clear();
    pressed_.fill(false);
    released_.fill(false);
    buttonsPressed_.fill(false);
    text_.clear();
    mouseDelta_ = Vec2(0);
    wheel_ = Vec2(0);
    // Finished touches are dropped here rather than in handle, so the frame in which they ended
    // can still read them.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = Vec2(0);
    }
}

const Touch* Input::touch(int id) const {
    for (const auto& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

void Input::handle(const InputEvent& event) {
    events_.push_back(event);
    if (auto* p = std::get_if<PointerEvent>(&event)) {
        if (p->touch) {
            auto it =
                std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == p->id; });
            if (p->phase == PointerPhase::Down) {
                // A Down for an id already in the list starts that touch afresh instead of adding
                // a second one.
                if (it == touches_.end()) it = touches_.insert(touches_.end(), Touch{p->id});
                *it = Touch{p->id, TouchPhase::Began, p->position, p->position, Vec2(0)};
            } else if (it != touches_.end()) {
                it->delta += p->position - it->position;
                it->position = p->position;
                if (p->phase == PointerPhase::Move) {
                    // A touch that begins and moves within one frame stays Began, so the start is
                    // not missed; its delta still adds up.
                    if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                } else {
                    it->phase = p->phase == PointerPhase::Up ? TouchPhase::Ended : TouchPhase::Cancelled;
                }
            }
        } else if (p->id >= 0 && p->id < 3) {
            mouse_ = p->position;
            if (p->phase == PointerPhase::Down) {
                buttons_[p->id] = true;
                buttonsPressed_[p->id] = true;
            } else if (p->phase == PointerPhase::Up || p->phase == PointerPhase::Cancel) {
                buttons_[p->id] = false;
            }
        }
    } else if (auto* m = std::get_if<MouseMoveEvent>(&event)) {
        mouse_ = m->position;
        mouseDelta_ += m->delta;
    } else if (auto* w = std::get_if<WheelEvent>(&event)) {
        wheel_ += w->delta;
    } else if (auto* k = std::get_if<KeyEvent>(&event)) {
        size_t i = index(k->key);
        // Slot 0 also stands for out-of-range keys, so it is never set.
        if (i == 0) return;
        // A repeated down event for a held key is no new press.
        if (k->down && !keys_[i]) pressed_[i] = true;
        if (!k->down && keys_[i]) released_[i] = true;
        keys_[i] = k->down;
    } else if (auto* t = std::get_if<TextEvent>(&event)) {
        text_ += t->text;
    }
}

}  // namespace hb
