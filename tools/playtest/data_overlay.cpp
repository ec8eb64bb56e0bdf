#include "data_overlay.h"

#include <filesystem>
#include <stdexcept>

namespace hb::playtest {

namespace fs = std::filesystem;

namespace {

// Mirrors the folders below `from` under `to` and links each file.
void linkTree(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator(); ++it) {
        fs::path target = to / fs::relative(it->path(), from);
        if (it->is_directory()) {
            fs::create_directories(target);
        } else if (fs::exists(target)) {
            // The build list stays the game's; any other clash is a mistake in the extra data.
            if (target.filename() != "list.yaml")
                throw std::runtime_error(it->path().string() + " has the name of one of the game's files");
        } else {
            fs::create_symlink(it->path(), target);
        }
    }
}

}  // namespace

std::string overlayData(const std::string& game, const std::string& extra, const std::string& folder) {
    fs::path root = folder, gameRoot = fs::absolute(game), extraRoot = fs::absolute(extra);
    fs::create_directories(root);
    for (const auto& entry : fs::directory_iterator(gameRoot)) {
        std::string name = entry.path().filename().string();
        if (name == "scenes" || name == "templates")
            linkTree(entry.path(), root / name);
        else
            fs::create_symlink(entry.path(), root / name);
    }
    for (const char* sub : {"scenes", "templates"})
        if (fs::is_directory(extraRoot / sub)) linkTree(extraRoot / sub, root / sub);
    return root.string();
}

}  // namespace hb::playtest
