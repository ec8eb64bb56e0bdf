// Sharing a text (an invitation, a referral code). A phone offers its share sheet; on a desktop the
// text goes to the clipboard and the player pastes it where they like.
#pragma once

#include <string>

#include "engine/core/signal.h"
#include "engine/device/clipboard.h"

namespace hb {

class Share {
  public:
    explicit Share(Clipboard& clipboard) : clipboard_(clipboard) {}
    // `subject` is a title for share sheets that show one; the clipboard takes the text alone.
    void shareText(const std::string& text, const std::string& subject = {}) {
        (void)subject;
        clipboard_.setText(text);
        shared.raise(text);
    }
    // Raised after a share, so the interface can say "copied".
    Signal<const std::string&> shared;

  private:
    Clipboard& clipboard_;
};

}  // namespace hb
