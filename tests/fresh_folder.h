// A new, empty folder under the system's temporary folder, named so that runs and tests running
// side by side never share one.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace hb::test {

inline std::filesystem::path freshFolder(const std::string& name) {
    auto path = std::filesystem::temp_directory_path() /
                ("hubbub-" + name + "-" +
                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(path);
    return path;
}

}  // namespace hb::test
