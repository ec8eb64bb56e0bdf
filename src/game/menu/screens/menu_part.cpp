/*
 * Forwards the world, text and translation lookups of a menu screen to its controller, and sets
 * captions.
 */
#include "game/menu/screens/menu_part.h"

#include "engine/device/localization.h"
#include "engine/scene/world.h"
#include "engine/ui/localized_text.h"

#include "game/menu/main_interface.h"

namespace hb {

World& MenuPart::world() const {
    return menu_.world();
}

const Localization& MenuPart::texts() const {
    return world().service<Localization>();
}

std::string MenuPart::tr(const std::string& key) const {
    return menu_.GetTranslate(key);
}

void MenuPart::setCaption(const Handle<Text>& label, const std::string& key, const std::string& translated) {
    if (!label) return;
    // A label that translates itself gets the key and is refreshed; its translated argument is
    // then unused, so callers may pass it empty.
    if (auto* l = label->object().get<LocalizedText>()) {
        l->key = key;
        l->refresh();
        return;
    }
    label->text = translated;
}

}  // namespace hb
