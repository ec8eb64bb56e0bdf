/*
 * Turns the drag of a pointer into a rotation of the `target` object, and can put that object back
 * into its starting pose.
 */
#include "game/menu/object_rotator.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"

namespace hb {

HB_DEFINE_COMPONENT(ObjectRotator, "ObjectRotator") {
    t.field("target", &ObjectRotator::target)
        .field("rotationSpeed", &ObjectRotator::rotationSpeed)
        .field("startRotation", &ObjectRotator::startRotation)
        .field("Enabled", &ObjectRotator::Enabled);
}

void ObjectRotator::onDrag(const PointerData& p) {
    Object* model = target.get();
    if (!Enabled || !model) return;
    // A drag of 10 to the right at speed 30 gives -(10 * 30 * 0.017453292), about -5.24 degrees;
    // `glm::radians` below then converts that for `angleAxis`.
    float degrees = -(p.delta.x * rotationSpeed * 0.017453292f);
    Transform& t = model->transform();
    // About the model's own up axis.
    t.setRotation(t.rotation() * glm::angleAxis(glm::radians(degrees), kUp));
}

// Works even while `Enabled` is false, which only stops drags.
void ObjectRotator::ResetRotation() {
    if (Object* model = target.get()) model->transform().setEuler(startRotation);
}

}  // namespace hb
