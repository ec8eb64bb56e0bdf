// Avatars from addresses that other players chose: only http and https are fetched, one download per
// address for the whole run, and only a picture small in bytes and pixels is taken. The dialog row
// shows the last message, its time and the unread badge as the list wants them.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/app/client.h"
#include "engine/device/date_text.h"
#include "engine/device/display.h"
#include "engine/device/localization.h"
#include "engine/device/picture_downloader.h"
#include "engine/render/image_file.h"
#include "engine/scene/object.h"
#include "game/foundation/foundation.h"
#include "game/services/avatar_manager.h"
#include "game/services/dialog_header.h"
#include "game/services/services.h"
#include "game/test_client.h"
#include "services_rig.h"

namespace hb::test {
namespace {

// Checks avatar loading end to end, from a loopback HTTP server through the downloader to the
// avatar manager, and then the dialog row that shows a conversation. The png helper makes real
// encoded bytes by saving an image to a fresh folder and reading the file back, so the decoder
// meets what a server would send. Downloads finish in real time but are delivered through world
// frames, so the avatar tests must pump frames before they look at a result. The row is tested
// once with parts wired by hand and once as the template binds them.
std::vector<uint8_t> png(int w, int h) {
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(static_cast<size_t>(w) * h * 4, 0x80);
    auto path = freshFolder("png") / "p.png";
    EXPECT_TRUE(savePng(image, path.string()));
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Answers every request on loopback with the same body, and counts them.
class PictureServer {
  public:
    // The socket is bound and listening before the thread starts, so a client may connect as soon
    // as the constructor returns; early connections wait in the backlog.
    explicit PictureServer(std::vector<uint8_t> body) : body_(std::move(body)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which lets the system pick a free one, so
        // parallel test runs do not collide. The chosen port is read back with getsockname for
        // url.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 8) != 0)
            throw std::runtime_error("the picture server cannot listen on loopback");
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] {
            for (;;) {
                int c = accept(fd_, nullptr, nullptr);
                if (c < 0 || stop_) break;
                char buf[4096];
                (void)!read(c, buf, sizeof buf);
                // The request is counted once it has been read and its content is not examined, so
                // the path in the address makes no difference to the answer.
                ++requests;
                std::string head =
                    "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n"
                    "Content-Length: " +
                    std::to_string(body_.size()) + "\r\n\r\n";
                (void)!write(c, head.data(), head.size());
                // A socket write may take only part of a large body, so the loop goes on from the
                // first unsent byte and gives up when a write fails.
                for (size_t at = 0; at < body_.size();) {
                    ssize_t n = write(c, body_.data() + at, body_.size() - at);
                    if (n <= 0) break;
                    at += static_cast<size_t>(n);
                }
                close(c);
            }
        });
    }
    // The stop flag is set before the socket is shut down, so an accept that returns finds it set
    // and leaves the loop. The thread is joined before the members go, because it uses them and
    // because destroying a joinable std::thread ends the program.
    ~PictureServer() {
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Atomic because the server thread counts while the test thread reads.
    std::atomic<int> requests{0};

  private:
    std::vector<uint8_t> body_;
    int fd_ = -1, port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The cases fix the rule: the scheme is matched without regard to case, the host may not be empty,
// a space is refused, and so is an overlong address, here 2014 characters.
TEST(Avatars, OnlyWebAddressesAreFetched) {
    for (auto [url, ok] :
         std::vector<std::pair<std::string, bool>>{{"https://example.org/a.png", true},
                                                   {"HTTP://example.org/a.png", true},
                                                   {"file:///etc/passwd", false},
                                                   {"ftp://example.org/a.png", false},
                                                   {"gopher://example.org/", false},
                                                   {"http://", false},
                                                   {"https:///a.png", false},
                                                   {"https://exa mple.org/a.png", false},
                                                   {"example.org/a.png", false},
                                                   {"", false},
                                                   {"https://e.org/" + std::string(2000, 'a'), false}})
        EXPECT_EQ(AvatarManager::IsFetchable(url), ok) << url;
}

TEST(Avatars, OnlySmallPicturesAreTaken) {
    auto small = AvatarManager::DecodePicture(png(64, 32));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 64);
    EXPECT_EQ(small->height, 32);
    // Only one pixel high, so the pixel count stays small and the limit on the side has to refuse
    // it.
    EXPECT_FALSE(AvatarManager::DecodePicture(png(AvatarManager::kMaxSide + 1, 1))) << "too wide";
    EXPECT_FALSE(AvatarManager::DecodePicture(png(1100, 1000))) << "too many pixels";
    auto bytes = png(64, 32);
    // Half of a valid file still begins correctly; the decoder must return nothing, not a partly
    // filled picture.
    bytes.resize(bytes.size() / 2);
    EXPECT_FALSE(AvatarManager::DecodePicture(bytes)) << "cut short";
    EXPECT_FALSE(AvatarManager::DecodePicture({'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}));
    // One byte over the size limit.
    EXPECT_FALSE(AvatarManager::DecodePicture(std::vector<uint8_t>(AvatarManager::kMaxBytes + 1, 0)));
}

// The world comes before the downloader and the avatar manager, which hold on to it, and so is
// destroyed after them.
struct AvatarRig {
    VirtualClock clock;
    World world{"player", clock, 1};
    PictureDownloader downloader{world};
    AvatarManager avatars{world, downloader};
    AvatarRig() { world.log().setQuiet(true); }
    // Sleeps in real time because the network does not follow the virtual clock. The cap of 5000
    // rounds of at least a millisecond turns a stuck download into a failed expectation instead of
    // a hang. One last frame runs even if nothing was pending.
    void waitForDownloads() {
        for (int i = 0; i < 5000 && downloader.pending() > 0; ++i) {
            world.frame(0.01);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        world.frame(0.01);
    }
};

TEST(Avatars, OneDownloadPerAddressAndThePlaceholderUntilItArrives) {
    PictureServer server(png(48, 48));
    AvatarRig rig;
    int loaded = 0;
    // The loaded signal must be raised on the thread that runs the frames, since its subscribers
    // touch the world without locks.
    auto main = std::this_thread::get_id();
    auto sub = rig.avatars.OnAvatarLoaded.subscribe([&] {
        EXPECT_EQ(std::this_thread::get_id(), main);
        ++loaded;
    });
    std::string url = server.url("/kim.png");
    rig.avatars.LoadAvatar(url);
    // Asked again while the first download is still under way: the second call must join it, which
    // the request count of 1 shows below.
    rig.avatars.LoadAvatar(url);
    EXPECT_EQ(rig.avatars.GetAvatar(url), rig.avatars.emptyAvatar);
    rig.waitForDownloads();
    EXPECT_EQ(server.requests, 1);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(rig.avatars.GetAvatar(url)->width, 48);
    // An address that was never requested also gives the placeholder, so callers need no separate
    // case for it.
    EXPECT_EQ(rig.avatars.GetAvatar("https://example.org/never.png"), rig.avatars.emptyAvatar);

    // Not the web: nothing is fetched, also not by the downloader when asked directly.
    rig.avatars.LoadAvatar("file:///etc/hostname");
    EXPECT_EQ(rig.downloader.pending(), 0);
    // True although no picture came: a refused address counts as known, so existence here does not
    // mean that a picture was loaded.
    EXPECT_TRUE(rig.avatars.IsAvatarExist("file:///etc/hostname"));
    Download got;
    rig.downloader.fetch("file:///etc/hostname", [&](const Download& d) { got = d; });
    rig.waitForDownloads();
    EXPECT_FALSE(got.ok);
    EXPECT_TRUE(got.bytes.empty());
}

TEST(Avatars, APictureTooLargeInBytesKeepsThePlaceholder) {
    // The body is 1024 bytes over the limit, so the size alone is enough to refuse it, whatever
    // the bytes hold.
    PictureServer server(std::vector<uint8_t>(AvatarManager::kMaxBytes + 1024, 0x89));
    AvatarRig rig;
    int loaded = 0;
    auto sub = rig.avatars.OnAvatarLoaded.subscribe([&] { ++loaded; });
    rig.avatars.LoadAvatar(server.url("/big.png"));
    rig.waitForDownloads();
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(rig.avatars.GetAvatar(server.url("/big.png")), rig.avatars.emptyAvatar);
    rig.avatars.LoadAvatar(server.url("/big.png"));
    rig.waitForDownloads();
    EXPECT_EQ(server.requests, 1) << "a failed address is not asked again";
}

TEST(DialogRow, ShowsTheLastMessageItsTimeAndTheUnreadBadge) {
    ServicesRig rig;
    Player& p = rig.login("anna");
    auto& texts = p.world->services().emplace<Localization>();
    texts.addLanguage("en", {{DialogHeader::kStickerKey, "Sticker"}, {"You", "You"}});
    auto& downloader = p.world->services().emplace<PictureDownloader>(*p.world);
    p.world->services().emplace<AvatarManager>(*p.world, downloader);

    Object& row = p.world->createObject("Row");
    auto& header = row.add<DialogHeader>();
    // Adds a child of the row with a Text component and returns a handle to it, standing in for
    // the parts that the template would bind.
    auto text = [&](const char* name) {
        Object& o = p.world->createObject(name, &row);
        return Handle<Text>(&o.add<Text>());
    };
    header.dialogName = text("Name");
    header.lastMessage = text("Last");
    header.timeCount = text("Time");
    header.newMessagesCount = text("Count");
    header.newMessagesCountPanel = &p.world->createObject("Badge", &row);
    header.favorite = &p.world->createObject("Favorite", &row);

    // The first character gives the kind of message: a slash marks text and is cut off, a star
    // marks a sticker and the whole message becomes the translated word. A message from the
    // logged-in user gets a prefix, so "/hi" from anna reads "You: hi".
    for (auto [message, sender, shown] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"/hello", "joanna", "hello"}, {"*3", "joanna", "Sticker"}, {"/hi", "anna", "You: hi"}})
        EXPECT_EQ(header.LastMessageText(message, sender), shown) << message;

    Dialog& dialog = p.messenger->CreateDialog("joanna");
    // The number 4 is the row's id, which OpenDialog hands to its subscribers further down.
    header.Setup(4, dialog);
    EXPECT_EQ(header.dialogName->text, "joanna");
    EXPECT_EQ(header.lastMessage->text, "") << "an empty dialog leaves the row empty";
    EXPECT_FALSE(header.newMessagesCountPanel->activeSelf());
    // Four unread messages, m0 to m3, so the row must show m3 as the last one and +4 on the badge.
    for (int i = 0; i < 4; ++i)
        dialog.AddMessage({"/m" + std::to_string(i), "joanna", isoDate(p.world->clock().unixSeconds())});
    header.UpdateData();
    EXPECT_EQ(header.lastMessage->text, "m3");
    EXPECT_EQ(header.timeCount->text, "03:00");
    EXPECT_EQ(header.newMessagesCount->text, "+4");
    EXPECT_TRUE(header.newMessagesCountPanel->activeSelf());
    EXPECT_FALSE(header.favorite->activeSelf());
    // A count of zero hides the whole panel, not just the number.
    header.SetNewMessagesCount(0);
    EXPECT_FALSE(header.newMessagesCountPanel->activeSelf());

    std::vector<int> opened;
    auto s = header.OnOpenDialog.subscribe([&](int id) { opened.push_back(id); });
    header.OpenDialog();
    EXPECT_EQ(opened, std::vector<int>{4});
    int profiles = 0;
    auto s2 = header.OnOpenProfile.subscribe([&](const std::string&) { ++profiles; });
    header.OpenProfile();
    EXPECT_EQ(profiles, 0) << "the partner is no friend: nothing to open";
}

TEST(DialogRow, TheShippedRowBindsItsParts) {
    VirtualClock clock;
    // The setup function registers only the foundation and the services components; this has to
    // happen before the template is instantiated, as the template's components are made from the
    // registry.
    Client client(testClientOptions("rows"), clock, std::make_unique<HeadlessDisplay>(),
                  std::make_unique<MemoryClipboard>(), [](Client& c) {
                      installFoundation(c.world());
                      registerServicesComponents(c.world().registry());
                  });
    client.world().log().setQuiet(true);
    Object* row = client.world().instantiate("DialogRow", {}, {});
    ASSERT_NE(row, nullptr);
    auto* header = row->get<DialogHeader>();
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->avatar && header->background && header->dialogName && header->lastMessage &&
                header->timeCount && header->newMessagesCount);
    // Compares identity and not just presence, so a template that binds the wrong child fails
    // here.
    EXPECT_EQ(header->newMessagesCountPanel.get(), row->find("Badge"));
    EXPECT_EQ(header->favorite.get(), row->find("Favorite"));
}

}  // namespace
}  // namespace hb::test
