/*
 * Registers the Recorder type, tying the names used in data files to its members: eight fields
 * that data can set and three operations bound to its methods.
 */
#include "engine/scene/test_components.h"

namespace hb::test {

HB_DEFINE_COMPONENT(Recorder, "Recorder") {
    t.field("label", &Recorder::label)
        .field("speed", &Recorder::speed)
        .field("offset", &Recorder::offset)
        .field("tint", &Recorder::tint)
        .field("numbers", &Recorder::numbers)
        .field("target", &Recorder::target)
        .field("buddy", &Recorder::buddy)
        .field("part", &Recorder::part)
        .op("Hit", &Recorder::hit)
        .op("HitBy", &Recorder::hitBy)
        .op("Say", &Recorder::say);
}

}  // namespace hb::test
