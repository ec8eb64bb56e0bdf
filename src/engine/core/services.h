// A client's services by type: one of each, owned here, reached through the client that owns them.
// This is what keeps ten clients in one process apart: nothing is global.
#pragma once

#include <cassert>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace hb {

class Services {
  public:
    Services() = default;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
    ~Services() {
        // Later services may use earlier ones while they shut down: destroy in reverse order.
        while (!order_.empty()) {
            items_.erase(order_.back());
            order_.pop_back();
        }
    }

    template <class T, class... A>
    T& emplace(A&&... args) {
        return add<T>(std::make_unique<T>(std::forward<A>(args)...));
    }
    template <class T>
    T& add(std::unique_ptr<T> service) {
        T& ref = *service;
        auto key = std::type_index(typeid(T));
        if (!items_.contains(key)) order_.push_back(key);
        items_[key] = Holder{std::shared_ptr<void>(std::move(service))};
        return ref;
    }
    // A service that its owner keeps; the owner removes it before it goes.
    template <class T>
    T& refer(T& service) {
        auto key = std::type_index(typeid(T));
        if (!items_.contains(key)) order_.push_back(key);
        items_[key] = Holder{std::shared_ptr<void>(&service, [](void*) {})};
        return service;
    }
    // Forgets the service of that type (destroying it unless it was referred to); later finds give null.
    template <class T>
    void remove() {
        auto key = std::type_index(typeid(T));
        if (items_.erase(key)) std::erase(order_, key);
    }
    template <class T>
    T* find() const {
        auto it = items_.find(std::type_index(typeid(T)));
        return it == items_.end() ? nullptr : static_cast<T*>(it->second.ptr.get());
    }
    template <class T>
    T& get() const {
        T* s = find<T>();
        assert(s && "service not registered");
        return *s;
    }

  private:
    struct Holder {
        std::shared_ptr<void> ptr;
    };
    std::unordered_map<std::type_index, Holder> items_;
    std::vector<std::type_index> order_;
};

}  // namespace hb
