// A data folder for one run: the game's own files, with the scenes and templates that only scripts
// and tests use added beside them, as links in a scratch folder.
#pragma once

#include <string>

namespace hb::playtest {

// Builds `folder` from `game` and `extra` and returns it; `extra` may hold scenes/ and templates/.
// Throws std::runtime_error when a file of `extra` has the name of one of the game's.
std::string overlayData(const std::string& game, const std::string& extra, const std::string& folder);

}  // namespace hb::playtest
