/*
 * Reads an action from data, sends it to a receiver and spells it out as text. The argument is
 * parsed once, at load, into a typed Value; invoke then picks between that and the caller's value.
 * Failure to find a receiver is both logged and reported to the world under "ui".
 */
#include "engine/ui/ui_action.h"

#include <fmt/format.h>
#include <charconv>

#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace hb {

Value valueFromData(const Data& d) {
    if (!d.isScalar()) return {};
    const std::string& s = d.text();
    if (s == "true") return true;
    if (s == "false") return false;
    // A number counts only if the whole string is consumed: "2" is an int, "2.5" stops at the
    // point and becomes a float, "2x" stays text. An integer too large for int also falls through
    // to float.
    int i = 0;
    auto [pi, ei] = std::from_chars(s.data(), s.data() + s.size(), i);
    if (ei == std::errc() && pi == s.data() + s.size()) return i;
    float f = 0;
    auto [pf, ef] = std::from_chars(s.data(), s.data() + s.size(), f);
    if (ef == std::errc() && pf == s.data() + s.size()) return f;
    return s;
}

void FieldCodec<UiAction>::read(UiAction& out, const Data& d, LoadContext& ctx) {
    out = UiAction{};
    if (d.isNull()) return;
    if (d.isScalar()) {
        out.op = d.text();
        return;
    }
    if (!d.isMap()) d.fail("an action is an operation name or {op, arg, target}");
    d.requireKeys({"op", "arg", "target"});
    out.op = d.at("op").text();
    if (const Data* a = d.find("arg")) out.arg = valueFromData(*a);
    if (const Data* t = d.find("target")) {
        // Recorded apart from the handle, so that a target which no longer resolves is an error in
        // invoke rather than a search up the parents.
        out.hasTarget = true;
        FieldCodec<Handle<Object>>::read(out.target, *t, ctx);
    }
}

bool UiAction::invoke(Object& from, const Value& value) const {
    if (op.empty()) return true;
    const Value& a = std::holds_alternative<std::monostate>(arg) ? value : arg;
    if (hasTarget) {
        Object* t = target.get();
        if (t && t->sendMessage(op, a) > 0) return true;
        from.world().log().error("control '{}': no receiver of '{}' on its target", from.name(), op);
        from.world().reportError("ui", std::runtime_error("no receiver for " + describe()));
        return false;
    }
    for (Object* o = &from; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            // The nearest object with the operation ends the search, even if its sendMessage then
            // reports no receiver.
            if (c->alive() && c->type().findOp(op)) return o->sendMessage(op, a) > 0;
        }
    }
    from.world().log().error("control '{}': nothing above it has the operation '{}'", from.name(), op);
    from.world().reportError("ui", std::runtime_error("no receiver for " + describe()));
    return false;
}

std::string UiAction::describe() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return fmt::format("{}", f); }
        std::string operator()(const std::string& s) const { return s; }
    };
    // Shows only the argument from the data, never the value passed to invoke.
    if (std::holds_alternative<std::monostate>(arg)) return op;
    return op + "(" + std::visit(Visitor{}, arg) + ")";
}

}  // namespace hb
