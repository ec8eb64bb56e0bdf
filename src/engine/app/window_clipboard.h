// The desktop's clipboard, through the window system.
#pragma once

#include "engine/device/clipboard.h"

namespace hb {

class WindowClipboard final : public Clipboard {
  public:
    std::string text() const override;
    void setText(const std::string& text) override;
};

}  // namespace hb
