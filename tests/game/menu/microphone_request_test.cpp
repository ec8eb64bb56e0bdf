// The menu asks for the microphone once it has started, before any match can use voice.
#include <gtest/gtest.h>

#include "engine/device/permissions.h"
#include "menu_client_fixture.h"

namespace hb::test {
namespace {

class AskedPermissions final : public Permissions {
  public:
    bool allowed = false;
    int requests = 0;
    bool granted(Permission) const override { return allowed; }
    void request(Permission p, std::function<void(bool)> answer) override {
        EXPECT_EQ(p, Permission::Microphone);
        ++requests;
        if (answer) answer(false);
    }
};

class MicrophoneRequestTest : public MenuClientTest {
  protected:
    MicrophoneRequestTest() : MenuClientTest("hubbub-microphone") {}
};

TEST_F(MicrophoneRequestTest, TheMenuAsksWhenTheMicrophoneIsNotGranted) {
    AskedPermissions* asked = nullptr;
    MainInterface* menu = anna([&] {
        auto owned = std::make_unique<AskedPermissions>();
        asked = owned.get();
        client_->world().services().add<Permissions>(std::move(owned));
    });
    ASSERT_TRUE(menu && asked);
    EXPECT_EQ(asked->requests, 1);
    // Granted, it is not asked again.
    asked->allowed = true;
    menu->AskPermissions();
    EXPECT_EQ(asked->requests, 1);
}

}  // namespace
}  // namespace hb::test
