// The system clipboard, as the interface sees it. The app hands in one backed by the window; tests
// and headless clients use MemoryClipboard.
#pragma once

#include <string>

namespace hb {

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;
};

class MemoryClipboard final : public Clipboard {
  public:
    std::string text() const override { return text_; }
    void setText(const std::string& text) override { text_ = text; }

  private:
    std::string text_;
};

}  // namespace hb
