// Shows a text of the player's language on a Text of the same object: the English key is looked up
// when the object is enabled, before its first frame, and again whenever the language changes.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace hb {

class LocalizedText : public Component {
    HB_COMPONENT(LocalizedText)
  public:
    std::string key;

    void onEnable() override;
    // Again before the first frame: code that adds the component sets its key afterwards.
    void start() override { refresh(); }
    void onDisable() override { languageChanged_.reset(); }
    void refresh();

  private:
    Subscription languageChanged_;
};

}  // namespace hb
