// What a control does when used: an operation named in the data file, with an optional argument and
// target object. `onClick: OpenShop` or `onClick: {op: SelectShopButton, arg: 2, target: "@Menu"}`.
// Without a target the operation goes to the nearest object, from the control upwards, that has a
// component with an operation of that name.
#pragma once

#include <string>

#include "engine/scene/field_codec.h"
#include "engine/scene/handle.h"
#include "engine/scene/value.h"

namespace hb {

class Object;

struct UiAction {
    std::string op;
    Value arg;
    Handle<Object> target;
    bool hasTarget = false;

    bool empty() const { return op.empty(); }
    // Calls the operation from `from`; `value` stands in for a missing argument (a toggle's state, a
    // slider's value). Returns false, with a line in the world's log, when nothing received it.
    bool invoke(Object& from, const Value& value = {}) const;
    // "Op" or "Op(arg)", as the playtest tool names a target.
    std::string describe() const;
};

// A data scalar as the most specific value it spells: bool, int, float, else text.
Value valueFromData(const Data& d);

template <>
struct FieldCodec<UiAction> {
    static void read(UiAction& out, const Data& d, LoadContext& ctx);
};

}  // namespace hb
