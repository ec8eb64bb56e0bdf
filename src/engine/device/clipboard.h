// The system clipboard as the application reaches it. The application implements it over its window
// system; tests and headless runs use the in-memory one.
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
