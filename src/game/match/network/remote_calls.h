// Remote calls as a component declares them: each receiver once, with its typed arguments and who
// may send it. Dispatch drops a call from the wrong sender or with arguments of the wrong types or
// numbers that are not finite, so a receiver only ever sees what it declared; and a call that
// anyone may send but that came to one client alone, which would leave the copies disagreeing.
//
//     const RemoteCallTable& Door::remoteCalls() const {
//         static const auto table = RemoteCallTable::of<Door>()
//             .call("NetOpen", CallSender::Master, &Door::NetOpen)          // void NetOpen(bool)
//             .call("NetKnock", CallSender::Anyone, &Door::NetKnock);       // void NetKnock(const CallInfo&)
//         return table;
//     }
#pragma once

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "protocol/room/value.h"

namespace hb {

class Component;

enum class CallSender {
    Anyone,  // any player of the room
    Owner,   // the owner of the object that the call addresses
    Master,  // the master client (or the one that was master just before a hand-over)
};

// What a receiver may learn about a call besides its arguments.
struct CallInfo {
    int sender = 0;       // the sending player's actor number, from the service
    float timestamp = 0;  // server time of the call, seconds
};

namespace remote_detail {

inline bool finite(float f) {
    return std::isfinite(f);
}

template <class T>
std::optional<std::remove_cvref_t<T>> decode(const room::Value& v) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
        if (auto* b = std::get_if<bool>(&v)) return *b;
    } else if constexpr (std::is_same_v<U, int>) {
        if (auto* i = std::get_if<int32_t>(&v)) return *i;
    } else if constexpr (std::is_same_v<U, float>) {
        if (auto* f = std::get_if<float>(&v); f && finite(*f)) return *f;
    } else if constexpr (std::is_same_v<U, std::string>) {
        if (auto* s = std::get_if<std::string>(&v)) return *s;
    } else if constexpr (std::is_same_v<U, Vec3>) {
        if (auto* p = std::get_if<Vec3>(&v); p && finite(p->x) && finite(p->y) && finite(p->z)) return *p;
    } else if constexpr (std::is_same_v<U, Quat>) {
        if (auto* q = std::get_if<Quat>(&v);
            q && finite(q->x) && finite(q->y) && finite(q->z) && finite(q->w))
            return *q;
    } else if constexpr (std::is_same_v<U, room::IntArray>) {
        if (auto* a = std::get_if<room::IntArray>(&v)) return *a;
    } else if constexpr (std::is_same_v<U, room::PlayerRef>) {
        if (auto* p = std::get_if<room::PlayerRef>(&v)) return *p;
    } else {
        static_assert(sizeof(U) == 0,
                      "a remote call argument is bool, int, float, text, vector, rotation, int "
                      "array or player");
    }
    return std::nullopt;
}

template <class T>
room::Value encode(T&& v) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, int>)
        return room::Value(static_cast<int32_t>(v));
    else if constexpr (std::is_same_v<U, const char*> || std::is_array_v<U>)
        return room::Value(std::string(v));
    else
        return room::Value(U(std::forward<T>(v)));
}

// The wire type that a receiver's parameter takes.
template <class T>
constexpr room::ValueType kindOf() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) return room::ValueType::Bool;
    if constexpr (std::is_same_v<U, int>) return room::ValueType::Int;
    if constexpr (std::is_same_v<U, float>) return room::ValueType::Float;
    if constexpr (std::is_same_v<U, std::string>) return room::ValueType::Text;
    if constexpr (std::is_same_v<U, Vec3>) return room::ValueType::Vector;
    if constexpr (std::is_same_v<U, Quat>) return room::ValueType::Rotation;
    if constexpr (std::is_same_v<U, room::IntArray>) return room::ValueType::IntArray;
    if constexpr (std::is_same_v<U, room::PlayerRef>) return room::ValueType::Player;
    return room::ValueType::Null;
}

template <class... A>
struct LastIsInfo : std::false_type {};
template <class A0, class... A>
struct LastIsInfo<A0, A...>
    : std::is_same<std::remove_cvref_t<std::tuple_element_t<sizeof...(A), std::tuple<A0, A...>>>, CallInfo> {
};

}  // namespace remote_detail

class RemoteCallTable {
  public:
    struct Entry {
        std::string method;
        CallSender sender;
        size_t arity;
        std::vector<room::ValueType> kinds;  // of the arguments, in order
        // False when the arguments do not fit the receiver's declaration.
        std::function<bool(Component&, const std::vector<room::Value>&, const CallInfo&)> invoke;
        // A call that anyone may send goes to everyone, so that every copy of the object hears the
        // same; the few that a client asks of the master or of one player are marked.
        bool toOne = false;
        // A call that the service keeps for newcomers is replayed long after it was made: only the
        // few that stand for a lasting change (a map event that has happened) may come that way.
        bool kept = false;
    };

    template <class C>
    class Builder;
    template <class C>
    static Builder<C> of();

    const std::vector<Entry>& entries() const { return entries_; }
    bool has(std::string_view method) const {
        for (auto& e : entries_)
            if (e.method == method) return true;
        return false;
    }

  private:
    template <class C>
    friend class Builder;
    // `reach` finds the receiving object from the component: the component itself, or one of its parts.
    template <class T, class Reach, class... A>
    void add(std::string method, CallSender sender, Reach reach, void (T::*fn)(A...)) {
        std::vector<room::ValueType> kinds = {remote_detail::kindOf<A>()...};
        if constexpr (remote_detail::LastIsInfo<A...>::value) {
            kinds.pop_back();
            addWithInfo<T>(std::move(method), sender, reach, fn, std::make_index_sequence<sizeof...(A) - 1>{},
                           std::move(kinds));
        } else {
            addPlain<T>(std::move(method), sender, reach, fn, std::index_sequence_for<A...>{},
                        std::move(kinds));
        }
    }

    template <class T, class Reach, class Fn, size_t... I>
    void addPlain(std::string method, CallSender sender, Reach reach, Fn fn, std::index_sequence<I...>,
                  std::vector<room::ValueType> kinds) {
        entries_.push_back({std::move(method), sender, sizeof...(I), std::move(kinds),
                            [reach, fn](Component& c, const std::vector<room::Value>& args, const CallInfo&) {
                                return invoke<T>(reach(c), fn, args, std::index_sequence<I...>{});
                            }});
    }

    template <class T, class Reach, class Fn, size_t... I>
    void addWithInfo(std::string method, CallSender sender, Reach reach, Fn fn, std::index_sequence<I...>,
                     std::vector<room::ValueType> kinds) {
        entries_.push_back(
            {std::move(method), sender, sizeof...(I), std::move(kinds),
             [reach, fn](Component& c, const std::vector<room::Value>& args, const CallInfo& info) {
                 return invokeInfo<T>(reach(c), fn, args, info, std::index_sequence<I...>{});
             }});
    }

    template <class T, class... A, size_t... I>
    static bool invoke(T& target, void (T::*fn)(A...), const std::vector<room::Value>& args,
                       std::index_sequence<I...>) {
        if (args.size() != sizeof...(A)) return false;
        [[maybe_unused]] auto decoded = std::make_tuple(remote_detail::decode<A>(args[I])...);
        if (!(std::get<I>(decoded).has_value() && ...)) return false;
        (target.*fn)(std::move(*std::get<I>(decoded))...);
        return true;
    }

    template <class T, class... A, size_t... I>
    static bool invokeInfo(T& target, void (T::*fn)(A...), const std::vector<room::Value>& args,
                           const CallInfo& info, std::index_sequence<I...>) {
        if (args.size() != sizeof...(I)) return false;
        using Args = std::tuple<A...>;
        [[maybe_unused]] auto decoded =
            std::make_tuple(remote_detail::decode<std::tuple_element_t<I, Args>>(args[I])...);
        if (!(std::get<I>(decoded).has_value() && ...)) return false;
        (target.*fn)(std::move(*std::get<I>(decoded))..., info);
        return true;
    }

    std::vector<Entry> entries_;
};

template <class C>
class RemoteCallTable::Builder {
  public:
    // A receiver takes its declared arguments, optionally followed by `const CallInfo&`.
    template <class... A>
    Builder& call(std::string method, CallSender sender, void (C::*fn)(A...)) {
        table_.add<C>(
            std::move(method), sender, [](Component& c) -> C& { return static_cast<C&>(c); }, fn);
        return *this;
    }
    // A receiver on one of the component's parts, which `part` gives: `&Match::round, &Round::NetStart`.
    template <class P, class... A>
    Builder& call(std::string method, CallSender sender, P& (C::*part)(), void (P::*fn)(A...)) {
        table_.add<P>(
            std::move(method), sender, [part](Component& c) -> P& { return (static_cast<C&>(c).*part)(); },
            fn);
        return *this;
    }
    // A receiver that `reach` finds from the component: `[](Match& m) -> Rules& { return m.rules(); }`.
    template <class Reach, class P, class... A>
    requires std::is_invocable_r_v<P&, Reach, C&> Builder& call(std::string method, CallSender sender,
                                                                Reach reach, void (P::*fn)(A...)) {
        table_.add<P>(
            std::move(method), sender, [reach](Component& c) -> P& { return reach(static_cast<C&>(c)); }, fn);
        return *this;
    }
    // The call declared last may also come addressed to the master or to one player alone.
    Builder& alsoToOne() {
        table_.entries_.back().toOne = true;
        return *this;
    }
    // The call declared last may also come kept by the service for newcomers.
    Builder& alsoKept() {
        table_.entries_.back().kept = true;
        return *this;
    }
    operator RemoteCallTable() const { return table_; }  // NOLINT: the builder reads as the table

  private:
    RemoteCallTable table_;
};

template <class C>
RemoteCallTable::Builder<C> RemoteCallTable::of() {
    return {};
}

// Components that receive remote calls implement this beside Component.
class RemoteReceiver {
  public:
    virtual ~RemoteReceiver() = default;
    virtual const RemoteCallTable& remoteCalls() const = 0;
};

}  // namespace hb
