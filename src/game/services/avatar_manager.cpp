/*
 * Fetches and decodes players' pictures and hands out a drawn placeholder in the meantime.
 * `LoadAvatar` records the address, checks it with `IsFetchable`, starts the download and passes
 * the bytes to `DecodePicture`; a good result replaces the placeholder in the entry and raises
 * `OnAvatarLoaded`. The image decoder is compiled privately into this file, for PNG and JPEG from
 * memory.
 */
#include "game/services/avatar_manager.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_FAILURE_STRINGS
#include <stb/stb_image.h>

#include <algorithm>
#include <cctype>

#include "engine/device/picture_downloader.h"
#include "engine/scene/world.h"

namespace hb {

namespace {
constexpr int kPlaceholderSide = 64;
constexpr uint8_t kPlaceholderBack[3] = {0x4a, 0x52, 0x70};
constexpr uint8_t kPlaceholderFigure[3] = {0xaa, 0xb3, 0xcc};

// A light head and shoulders on slate: an account with no picture of its own still reads as a
// person in every round frame.
std::shared_ptr<const Image> silhouette() {
    auto image = std::make_shared<Image>();
    image->width = image->height = kPlaceholderSide;
    image->rgba.resize(size_t{kPlaceholderSide} * kPlaceholderSide * 4);
    auto inside = [](float x, float y, float cx, float cy, float r) {
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
    const float side = kPlaceholderSide;
    for (int y = 0; y < kPlaceholderSide; ++y)
        for (int x = 0; x < kPlaceholderSide; ++x) {
            // Pixels are tested at their centres. With a side of 64 the head is a circle of radius
            // 10.88 around (32, 24.32) and the shoulders one of radius 24.32 around (32, 65.28),
            // mostly below the picture. The head ends at 35.2 and the shoulders start at 40.96,
            // which leaves a strip of background as the neck.
            float fx = x + 0.5f, fy = y + 0.5f;
            bool figure = inside(fx, fy, side * 0.5f, side * 0.38f, side * 0.17f) ||
                          inside(fx, fy, side * 0.5f, side * 1.02f, side * 0.38f);
            const uint8_t* c = figure ? kPlaceholderFigure : kPlaceholderBack;
            size_t i = (static_cast<size_t>(y) * kPlaceholderSide + static_cast<size_t>(x)) * 4;
            image->rgba[i] = c[0];
            image->rgba[i + 1] = c[1];
            image->rgba[i + 2] = c[2];
            image->rgba[i + 3] = 0xff;
        }
    return image;
}
}  // namespace

AvatarManager::AvatarManager(World& world, PictureDownloader& downloader)
    : emptyAvatar(silhouette()), world_(world), downloader_(downloader) {}
AvatarManager::~AvatarManager() = default;

bool AvatarManager::IsFetchable(const std::string& url) {
    if (url.size() > kMaxUrlBytes) return false;
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    size_t rest;
    if (lower.starts_with("https://"))
        rest = 8;
    else if (lower.starts_with("http://"))
        rest = 7;
    else
        return false;
    if (rest >= url.size() || url[rest] == '/') return false;  // no host
    // Compared as unsigned, so bytes from 0x80 up pass instead of counting as negative and falling
    // below the space.
    return std::none_of(url.begin(), url.end(),
                        [](unsigned char c) { return c <= ' ' || c == 0x7f || c == '\\'; });
}

std::shared_ptr<const Image> AvatarManager::DecodePicture(const std::vector<uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > kMaxBytes) return nullptr;
    int w = 0, h = 0, channels = 0;
    const auto* data = bytes.data();
    int size = static_cast<int>(bytes.size());
    // The header says how large the picture is before anything is decoded.
    if (!stbi_info_from_memory(data, size, &w, &h, &channels)) return nullptr;
    // The side check comes first and keeps the product small. A picture of 2048 by 512 has exactly
    // 1,048,576 pixels and passes; 2048 by 513 does not.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || static_cast<long>(w) * h > kMaxPixels)
        return nullptr;
    // The last argument asks for four channels whatever the file holds, which is why the copy
    // below takes w * h * 4 bytes.
    unsigned char* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
    if (!pixels) return nullptr;
    auto image = std::make_shared<Image>();
    image->width = w;
    image->height = h;
    image->rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return image;
}

std::shared_ptr<const Image> AvatarManager::GetAvatar(const std::string& url) const {
    for (const auto& a : avatars)
        if (a.url == url) return a.sprite;
    return emptyAvatar;
}

bool AvatarManager::IsAvatarExist(const std::string& url) const {
    return std::any_of(avatars.begin(), avatars.end(), [&](const Avatar& a) { return a.url == url; });
}

void AvatarManager::LoadAvatar(const std::string& url) {
    if (url.empty() || IsAvatarExist(url)) return;
    // The entry comes first, so a second request for the address starts nothing.
    avatars.push_back({url, emptyAvatar});
    // A refused address keeps its entry with the placeholder, so the warning is logged once per
    // address and not on each request.
    if (!IsFetchable(url))
        return world_.log().warning("an avatar address that is not http or https was skipped");
    std::weak_ptr<int> alive = alive_;
    downloader_.fetch(url, [this, alive, url](const Download& d) {
        if (alive.expired()) return;
        auto picture = d.ok ? DecodePicture(d.bytes) : nullptr;
        if (!picture)
            return world_.log().info("an avatar could not be loaded: {}",
                                     d.ok ? "not a picture we show" : d.error);
        // The entry is looked up again by address, because `avatars` may have grown and moved its
        // elements while the download ran.
        for (auto& a : avatars)
            if (a.url == url) a.sprite = picture;
        OnAvatarLoaded.raise();
    });
}

}  // namespace hb
