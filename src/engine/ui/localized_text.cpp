/*
 * Puts the Localization service's text for a key on the object's Text; without the service the key
 * itself is shown, and without a Text nothing happens.
 */
#include "engine/ui/localized_text.h"

#include "engine/device/localization.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"

namespace hb {

HB_DEFINE_COMPONENT(LocalizedText, "LocalizedText") {
    t.field("key", &LocalizedText::key).op("Refresh", &LocalizedText::refresh);
}

void LocalizedText::onEnable() {
    if (auto* texts = world().services().find<Localization>())
        languageChanged_ = texts->changed.subscribe([this] { refresh(); });
    refresh();
}

void LocalizedText::refresh() {
    auto* label = object().get<Text>();
    if (!label) return;
    auto* texts = world().services().find<Localization>();
    label->setText(texts ? texts->text(key) : key);
}

}  // namespace hb
