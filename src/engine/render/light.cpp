/*
 * Binds the members of the light and environment components to the text keys used for their data.
 * Both tables only list fields; the default values come from the member initialisers in the class.
 */
#include "engine/render/light.h"

#include "engine/scene/field_codec.h"

namespace hb {

// The key "type" fills `lightType`, so the two names differ.
HB_DEFINE_COMPONENT(Light, "Light") {
    t.field("type", &Light::lightType)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("castShadows", &Light::castShadows);
}

HB_DEFINE_COMPONENT(Environment, "Environment") {
    t.field("skyTop", &Environment::skyTop)
        .field("skyHorizon", &Environment::skyHorizon)
        .field("skyBottom", &Environment::skyBottom)
        .field("ambient", &Environment::ambient)
        .field("groundAmbient", &Environment::groundAmbient)
        .field("fog", &Environment::fog)
        .field("fogColor", &Environment::fogColor)
        .field("fogStart", &Environment::fogStart)
        .field("fogEnd", &Environment::fogEnd);
}

}  // namespace hb
