// How data files spell field values: numbers, texts, vectors ([x, y, z]), colours ("#rrggbb"),
// rotations (Euler degrees), lists, enumerations (by name or number), records and references ("@path").
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/data.h"
#include "engine/scene/handle.h"
#include "engine/scene/load_context.h"
#include "engine/scene/object.h"
#include "engine/scene/type_info.h"

namespace hb {

// Give an enumeration names for data files: template <> struct EnumNames<Kind> { static constexpr
// std::array<std::string_view, 2> names{"A", "B"}; };
template <class E>
struct EnumNames;

template <class E, class = void>
struct HasEnumNames : std::false_type {};
template <class E>
struct HasEnumNames<E, std::void_t<decltype(EnumNames<E>::names)>> : std::true_type {};

template <>
struct FieldCodec<int> {
    static void read(int& out, const Data& d, LoadContext&) { out = d.asInt(); }
};
template <>
struct FieldCodec<float> {
    static void read(float& out, const Data& d, LoadContext&) { out = d.asFloat(); }
};
template <>
struct FieldCodec<bool> {
    static void read(bool& out, const Data& d, LoadContext&) { out = d.asBool(); }
};
template <>
struct FieldCodec<std::string> {
    static void read(std::string& out, const Data& d, LoadContext&) {
        out = d.isNull() ? std::string() : d.text();
    }
};
template <>
struct FieldCodec<Vec2> {
    static void read(Vec2& out, const Data& d, LoadContext&) { out = d.asVec2(); }
};
template <>
struct FieldCodec<Vec3> {
    static void read(Vec3& out, const Data& d, LoadContext&) { out = d.asVec3(); }
};
template <>
struct FieldCodec<Color> {
    static void read(Color& out, const Data& d, LoadContext&) { out = d.asColor(); }
};
template <>
struct FieldCodec<Quat> {
    static void read(Quat& out, const Data& d, LoadContext&) { out = quatFromEuler(d.asVec3()); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(std::vector<T>& out, const Data& d, LoadContext& ctx) {
        out.clear();
        out.reserve(d.items().size());
        for (const Data& item : d.items()) {
            out.emplace_back();
            FieldCodec<T>::read(out.back(), item, ctx);
        }
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(E& out, const Data& d, LoadContext&) {
        if constexpr (HasEnumNames<E>::value) {
            const auto& names = EnumNames<E>::names;
            for (size_t i = 0; i < names.size(); ++i) {
                if (names[i] == d.text()) {
                    out = static_cast<E>(i);
                    return;
                }
            }
            int v = d.asInt();
            if (v < 0 || static_cast<size_t>(v) >= names.size()) d.fail("no such value: " + d.text());
            out = static_cast<E>(v);
        } else {
            // Every enumeration read from data needs its names declared beside it; otherwise one file
            // could read it by name and another not, depending on what each includes.
            static_assert(HasEnumNames<E>::value, "declare EnumNames<E> next to the enumeration");
        }
    }
};

// Records: a struct with `static void fields(RecordBuilder<T>&)` reads from a map of its fields.
template <class T>
struct FieldCodec<T, std::void_t<decltype(T::fields(std::declval<RecordBuilder<T>&>()))>> {
    static void read(T& out, const Data& d, LoadContext& ctx) {
        static const RecordBuilder<T> builder = [] {
            RecordBuilder<T> b;
            T::fields(b);
            return b;
        }();
        builder.read(out, d, ctx);
    }
};

template <class T>
template <class F>
RecordBuilder<T>& RecordBuilder<T>::field(std::string name, F T::*member) {
    fields_.emplace_back(std::move(name), [member](T& t, const Data& d, LoadContext& ctx) {
        FieldCodec<F>::read(t.*member, d, ctx);
    });
    return *this;
}

template <class T>
void RecordBuilder<T>::read(T& out, const Data& data, LoadContext& ctx) const {
    for (const auto& [key, value] : data.entries()) {
        bool found = false;
        for (const auto& [name, setter] : fields_) {
            if (name == key) {
                setter(out, value, ctx);
                found = true;
                break;
            }
        }
        if (!found) throw DataError(value.file(), value.line(), "unknown field '" + key + "'");
    }
}

// References. A record or component holding a Handle must live at a fixed address until the build ends,
// which components and vectors read before the build's end do.
template <>
struct FieldCodec<Handle<Object>> {
    static void read(Handle<Object>& out, const Data& d, LoadContext& ctx) {
        if (d.isNull()) {
            out = nullptr;
            return;
        }
        ctx.reference(d, [&out](Object& o) { out = &o; });
    }
};

template <class T>
struct FieldCodec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void read(Handle<T>& out, const Data& d, LoadContext& ctx) {
        if (d.isNull()) {
            out = nullptr;
            return;
        }
        // "@path:Type" picks the object's component of that type, where it has several.
        std::string_view text = d.text();
        size_t colon = text.find(':');
        std::string typeName = colon == std::string_view::npos ? "" : std::string(text.substr(colon + 1));
        ctx.reference(d, [&out, where = d, typeName = std::move(typeName)](Object& o) {
            T* c = nullptr;
            if (typeName.empty()) {
                c = o.get<T>();
            } else {
                for (auto& each : o.components()) {
                    if (each->type().name() != typeName) continue;
                    c = dynamic_cast<T*>(each.get());
                    if (c) break;
                }
                if (!c) where.fail("object '" + o.name() + "' has no " + typeName);
            }
            if (!c) {
                // A base type (any collider, any component) has no name of its own.
                std::string kind = "component of that kind";
                if constexpr (requires { T::staticType(); }) kind = T::staticType().name();
                where.fail("object '" + o.name() + "' has no " + kind);
            }
            out = c;
        });
    }
};

}  // namespace hb
