/*
 * Looks fields and operations up by exact name in list order; the first match wins and null means
 * there is none.
 */
#include "engine/scene/type_info.h"

#include "engine/scene/component.h"

namespace hb {

const TypeInfo::FieldSetter* TypeInfo::findField(std::string_view name) const {
    for (const auto& [n, f] : fields_)
        if (n == name) return &f;
    return nullptr;
}

const TypeInfo::Operation* TypeInfo::findOp(std::string_view name) const {
    for (const auto& [n, op] : ops_)
        if (n == name) return &op;
    return nullptr;
}

}  // namespace hb
