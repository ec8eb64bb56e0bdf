// Avatar pictures by address, kept in memory for the whole run: one download per address, the
// placeholder until it arrives (and for good when it fails), and an event when any download ends.
// Addresses come from other players, so only http and https are fetched, and a picture is taken
// only when it is small in bytes and in pixels; the downloader bounds the time. One per client.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/render/draw2d.h"

namespace hb {

class World;
class PictureDownloader;

class AvatarManager {
  public:
    struct Avatar {
        std::string url;
        std::shared_ptr<const Image> sprite;
    };

    static constexpr size_t kMaxBytes = 2 << 20;
    static constexpr int kMaxSide = 2048;
    static constexpr long kMaxPixels = 1024L * 1024;
    static constexpr size_t kMaxUrlBytes = 1024;

    AvatarManager(World& world, PictureDownloader& downloader);
    ~AvatarManager();
    AvatarManager(const AvatarManager&) = delete;
    AvatarManager& operator=(const AvatarManager&) = delete;

    // The cached picture (the placeholder while loading or after a failure); emptyAvatar when the
    // address was never asked for.
    std::shared_ptr<const Image> GetAvatar(const std::string& url) const;
    void LoadAvatar(const std::string& url);
    bool IsAvatarExist(const std::string& url) const;

    // Whether an address may be fetched: http or https, a host, no spaces, bounded length.
    static bool IsFetchable(const std::string& url);
    // A PNG or JPEG within the limits, as RGBA; null for anything else.
    static std::shared_ptr<const Image> DecodePicture(const std::vector<uint8_t>& bytes);

    Signal<> OnAvatarLoaded;
    std::vector<Avatar> avatars;
    // The menu's placeholder avatar; a plain grey square until the menu sets its own.
    std::shared_ptr<const Image> emptyAvatar;

  private:
    World& world_;
    PictureDownloader& downloader_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace hb
