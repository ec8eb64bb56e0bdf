// What a component type tells the data files about itself: its name, its fields and the operations
// that controls, messages and delayed calls may name. Each type lists them once:
//
//     HB_DEFINE_COMPONENT(Door, "Door") {
//         t.field("openAngle", &Door::openAngle).field("hinge", &Door::hinge).op("Open", &Door::open);
//     }
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/data.h"
#include "engine/scene/handle.h"
#include "engine/scene/value.h"

namespace hb {

class Component;
class Object;
class LoadContext;

// Reads a value of type T from a data node. Specialise it for a new field type, or give a record
// a static `fields(RecordBuilder<T>&)`.
template <class T, class = void>
struct FieldCodec;

template <class T>
class RecordBuilder {
  public:
    template <class F>
    RecordBuilder& field(std::string name, F T::*member);
    void read(T& out, const Data& data, LoadContext& ctx) const;

  private:
    std::vector<std::pair<std::string, std::function<void(T&, const Data&, LoadContext&)>>> fields_;
};

// The frame callbacks that a component type writes for itself; the world's passes skip the rest.
namespace callbacks {
constexpr unsigned kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4, kGui = 8;
constexpr unsigned kAll = kUpdate | kFixedUpdate | kLateUpdate | kGui;
}  // namespace callbacks

class Gui;

// Which frame callbacks C or a base between it and Component overrides: naming one gives a member of
// Component's own type only while none does.
template <class C>
constexpr unsigned frameCallbacksOf() {
    unsigned m = 0;
    if constexpr (!std::is_same_v<decltype(&C::update), void (Component::*)()>) m |= callbacks::kUpdate;
    if constexpr (!std::is_same_v<decltype(&C::fixedUpdate), void (Component::*)()>)
        m |= callbacks::kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&C::lateUpdate), void (Component::*)()>)
        m |= callbacks::kLateUpdate;
    if constexpr (!std::is_same_v<decltype(&C::onGui), void (Component::*)(Gui&)>) m |= callbacks::kGui;
    return m;
}

class TypeInfo {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using FieldSetter = std::function<void(Component&, const Data&, LoadContext&)>;
    using Operation = std::function<bool(Component&, const Value&)>;  // false: the argument did not fit

    TypeInfo(std::string name, Factory factory) : name_(std::move(name)), factory_(std::move(factory)) {}
    const std::string& name() const { return name_; }
    std::unique_ptr<Component> create() const { return factory_(); }
    // The callbacks::k* bits of the class that the type was defined for (`frameClass`); a class
    // derived from it without a type of its own may write others.
    unsigned frameCallbacks() const { return frameCallbacks_; }
    const std::type_info* frameClass() const { return frameClass_; }
    void setFrameCallbacks(const std::type_info& cls, unsigned bits) {
        frameClass_ = &cls;
        frameCallbacks_ = bits;
    }

    const FieldSetter* findField(std::string_view name) const;
    const Operation* findOp(std::string_view name) const;
    const std::vector<std::pair<std::string, FieldSetter>>& fields() const { return fields_; }
    const std::vector<std::pair<std::string, Operation>>& ops() const { return ops_; }

    void addField(std::string name, FieldSetter setter) {
        fields_.emplace_back(std::move(name), std::move(setter));
    }
    void addOp(std::string name, Operation op) { ops_.emplace_back(std::move(name), std::move(op)); }

  private:
    std::string name_;
    Factory factory_;
    unsigned frameCallbacks_ = callbacks::kAll;
    const std::type_info* frameClass_ = nullptr;
    std::vector<std::pair<std::string, FieldSetter>> fields_;
    std::vector<std::pair<std::string, Operation>> ops_;
};

template <class C>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& field(std::string_view name, F C::*member) {
        info_.addField(std::string(name), [member](Component& c, const Data& d, LoadContext& ctx) {
            FieldCodec<F>::read(static_cast<C&>(c).*member, d, ctx);
        });
        return *this;
    }
    // A field read by a function of the component, for values that need work on arrival.
    TypeBuilder& field(std::string_view name, std::function<void(C&, const Data&, LoadContext&)> setter) {
        info_.addField(std::string(name), [setter](Component& c, const Data& d, LoadContext& ctx) {
            setter(static_cast<C&>(c), d, ctx);
        });
        return *this;
    }

    TypeBuilder& op(std::string_view name, void (C::*method)()) {
        info_.addOp(std::string(name), [method](Component& c, const Value&) {
            (static_cast<C&>(c).*method)();
            return true;
        });
        return *this;
    }
    template <class A>
    TypeBuilder& op(std::string_view name, void (C::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        info_.addOp(std::string(name), [method](Component& c, const Value& v) {
            auto arg = valueAs<Arg>(v);
            if (!arg) return false;
            (static_cast<C&>(c).*method)(*arg);
            return true;
        });
        return *this;
    }

    // A part of the component that keeps its own fields: the data file gives them under `name`.
    // The part is a record with a static `fields(RecordBuilder<P>&)`.
    template <class P>
    TypeBuilder& part(std::string_view name, P& (C::*accessor)()) {
        info_.addField(std::string(name), [accessor](Component& c, const Data& d, LoadContext& ctx) {
            FieldCodec<P>::read((static_cast<C&>(c).*accessor)(), d, ctx);
        });
        return *this;
    }
    // An operation that a part of the component carries out.
    template <class P>
    TypeBuilder& op(std::string_view name, P& (C::*accessor)(), void (P::*method)()) {
        info_.addOp(std::string(name), [accessor, method](Component& c, const Value&) {
            ((static_cast<C&>(c).*accessor)().*method)();
            return true;
        });
        return *this;
    }
    template <class P, class A>
    TypeBuilder& op(std::string_view name, P& (C::*accessor)(), void (P::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        info_.addOp(std::string(name), [accessor, method](Component& c, const Value& v) {
            auto arg = valueAs<Arg>(v);
            if (!arg) return false;
            ((static_cast<C&>(c).*accessor)().*method)(*arg);
            return true;
        });
        return *this;
    }

  private:
    TypeInfo& info_;
};

}  // namespace hb

// Inside a component class: declares its type information.
#define HB_COMPONENT(Class)                                \
  public:                                                  \
    static const ::hb::TypeInfo& staticType();             \
    const ::hb::TypeInfo& type() const override {          \
        return staticType();                               \
    }                                                      \
                                                           \
  private:                                                 \
    static void describeType(::hb::TypeBuilder<Class>& t); \
                                                           \
  public:

// In the component's .cpp: names the type and lists its fields and operations in the block that follows.
#define HB_DEFINE_COMPONENT(Class, Name)                                                                  \
    const ::hb::TypeInfo& Class::staticType() {                                                           \
        static const ::hb::TypeInfo info = [] {                                                           \
            ::hb::TypeInfo i(Name,                                                                        \
                             [] { return std::unique_ptr<::hb::Component>(std::make_unique<Class>()); }); \
            i.setFrameCallbacks(typeid(Class), ::hb::frameCallbacksOf<Class>());                          \
            ::hb::TypeBuilder<Class> b(i);                                                                \
            describeType(b);                                                                              \
            return i;                                                                                     \
        }();                                                                                              \
        return info;                                                                                      \
    }                                                                                                     \
    void Class::describeType([[maybe_unused]] ::hb::TypeBuilder<Class>& t)
