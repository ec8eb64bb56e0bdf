// Small shared helpers: an unbiased shuffle from a cryptographic source, a text in
// the current language, moving a list element by one place, and an index read from a name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "engine/device/localization.h"

namespace hb {

// Fisher-Yates from the end. Each index is drawn from as many random bytes as the list's size
// needs, redrawing values at or above the largest multiple of n, so every order is equally likely
// for lists of any length.
class ShuffleHelper {
  public:
    explicit ShuffleHelper(RandomBytes& random) : random_(random) {}

    template <class T>
    void Shuffle(std::vector<T>& list) {
        for (size_t n = list.size(); n > 1; --n) std::swap(list[below(n)], list[n - 1]);
    }
    // A uniform index in [0, n), n >= 1.
    size_t below(size_t n);

  private:
    RandomBytes& random_;
};

struct StringExtensions {
    static const std::string& Localize(const Localization& texts, const std::string& key) {
        return texts.text(key);
    }
};

struct ListExtensions {
    // Swaps the element with its next (direction true) or previous neighbour; nothing at either end.
    template <class T>
    static void Move(std::vector<T>& list, size_t index, bool direction) {
        if (index >= list.size()) return;
        if (direction && index + 1 < list.size()) std::swap(list[index], list[index + 1]);
        if (!direction && index > 0) std::swap(list[index], list[index - 1]);
    }
};

// A name that is a whole non-negative decimal number (a dropped gun's object, a pick-up volume's
// parent), as that number; -1 for any other name.
int indexNamed(std::string_view name);

}  // namespace hb
