// A choice among texts: shows the chosen one; a tap opens the list over everything else, a tap on an
// entry chooses it and a tap beside the list closes it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_action.h"

namespace hb {

class Dropdown : public Selectable {
    HB_COMPONENT(Dropdown)
  public:
    std::vector<std::string> options;
    // Options are English keys shown in the player's language.
    bool localizeOptions = false;
    // The option as shown.
    std::string optionText(int index) const;
    int value = 0;
    float fontSize = 36;
    float itemHeight = 88;
    UiAction onValueChanged;  // receives the index unless the action gives an argument
    Signal<int> changed;

    void setValue(int index);
    void setValueWithoutNotify(int index);
    void open();
    void close();
    bool isOpen() const { return static_cast<bool>(list_); }

    void onTap(const PointerData&) override;
    void onDisable() override;
    std::string boundOperation() const override { return onValueChanged.describe(); }
    void drawLook(DrawContext& ctx);

  private:
    Handle<Object> list_;
};

}  // namespace hb
