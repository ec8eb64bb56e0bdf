// dynamic_cast<T*> of a component, remembered by the component's class. Object::get<T>() and the
// interface's walk ask for every element's kinds every frame; searching the class tree each time
// took about a quarter of a client's frame. No component class inherits virtually, so the step from
// a class to one of its bases is the same for every object of that class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace hb {

template <class T, class C>
T* componentCast(C* c) {
    if (!c) return nullptr;
    constexpr std::ptrdiff_t kNotOne = PTRDIFF_MIN;
    // One table per thread: game code runs on one thread, but tests may run worlds on others.
    static thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> steps;
    const std::type_info* type = &typeid(*c);
    auto it = steps.find(type);
    if (it == steps.end()) {
        T* t = dynamic_cast<T*>(c);
        std::ptrdiff_t step =
            t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : kNotOne;
        it = steps.emplace(type, step).first;
    }
    if (it->second == kNotOne) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(const_cast<std::remove_const_t<C>*>(c)) + it->second);
}

}  // namespace hb
