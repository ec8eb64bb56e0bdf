// Events with subscriptions that end when their owner goes away. A listener keeps the returned
// Subscription; destroying or resetting it unsubscribes, even from inside a raise.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace hb {

class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    // Emptying the source leaves one object in charge of cancelling.
    Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            reset();
            cancel_ = std::exchange(o.cancel_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }
    void reset() {
        // cancel_ is emptied before the call, so a reset from within it, or a second one, does
        // nothing.
        if (cancel_) std::exchange(cancel_, nullptr)();
    }
    bool active() const { return static_cast<bool>(cancel_); }

  private:
    std::function<void()> cancel_;
};

template <class... Args>
class Signal {
  public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Subscription subscribe(Handler handler) {
        auto slot = std::make_shared<Slot>(Slot{std::move(handler), true});
        slots_->push_back(slot);
        // Weak pointers let a Subscription outlive its Signal: the lock then fails and cancelling
        // does nothing.
        std::weak_ptr<std::vector<std::shared_ptr<Slot>>> list = slots_;
        std::weak_ptr<Slot> weak = slot;
        return Subscription([list, weak] {
            auto l = list.lock();
            auto s = weak.lock();
            if (!l || !s) return;
            // A raise in progress may still hold this slot in its copy; the flag keeps it from
            // being called.
            s->alive = false;
            std::erase(*l, s);
        });
    }

    void raise(Args... args) const {
        // The copy shares ownership of the slots, so a handler that unsubscribes itself is not
        // destroyed while it runs. One added during a raise is first called by the next.
        auto copy = *slots_;  // handlers may subscribe or unsubscribe while we run
        for (auto& slot : copy) {
            if (slot->alive) slot->handler(args...);
        }
    }
    size_t listeners() const { return slots_->size(); }

  private:
    struct Slot {
        Handler handler;
        bool alive;
    };
    // The Signal is the list's lasting owner, so its end also turns the weak pointers in
    // subscriptions null.
    std::shared_ptr<std::vector<std::shared_ptr<Slot>>> slots_ =
        std::make_shared<std::vector<std::shared_ptr<Slot>>>();
};

}  // namespace hb
