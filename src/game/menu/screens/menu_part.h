// What every screen of the menu shares: its controller, and the few small moves every screen makes
// on its widgets (show or hide one, set a text, read a translation). A widget the scene leaves
// unset is skipped, so a screen loads with only the widgets it needs.
#pragma once

#include <string>

#include "engine/scene/handle.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"

namespace hb {

class Localization;

class MainInterface;
class World;

class MenuPart {
  public:
    explicit MenuPart(MainInterface& menu) : menu_(menu) {}
    virtual ~MenuPart() = default;
    MenuPart(const MenuPart&) = delete;
    MenuPart& operator=(const MenuPart&) = delete;

  protected:
    World& world() const;
    std::string tr(const std::string& key) const;
    const Localization& texts() const;
    static void show(const Handle<Object>& o, bool on) {
        if (o) o->setActive(on);
    }
    static bool shown(const Handle<Object>& o) { return o && o->activeInHierarchy(); }
    static void setText(const Handle<Text>& t, std::string text) {
        if (t) t->text = std::move(text);
    }
    // A caption that follows the language: its key, where the label translates itself (a template's
    // label does, and would put its own key back each time it is shown); else the translated text.
    static void setCaption(const Handle<Text>& label, const std::string& key, const std::string& translated);

    MainInterface& menu_;
};

}  // namespace hb
