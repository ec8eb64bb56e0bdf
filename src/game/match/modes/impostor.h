// Impostor: the impostors (team 2) hide among the crew (team 1) and kill them one by one with the
// kill button, which needs the victim right in front of them and then cools down. Every player wears
// a colour of his own and sees the name of whoever stands in front of him, refreshed once a second; a
// dead body in front of a player offers the report panel. The impostors win when no crew member is
// left, the crew when the time runs out.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/match/mode_rules.h"

namespace hb {

class Button;
class Object;
class Text;
class UiImage;

class ImpostorSettings final : public Component {
    HB_COMPONENT(ImpostorSettings)
  public:
    std::vector<Handle<Object>> impostorRoles;  // role panels: 0 crew, 1 impostor
    Handle<Button> killButton;
    Handle<Object> reportPanel;
    Handle<Text> playerName;               // the local player's own name
    Handle<UiImage> playerNameBackground;  // in his colour
    Handle<Text> otherPlayerName;          // the player in front of the camera
    float otherPlayerRaycastLength = 12;
    float killDistance = 2;         // metres between the camera and the victim, at the scan and at the press
    float killCooldown = 10;        // seconds
    std::vector<Color> fakeColors;  // a player's "ColorId" indexes it
    Color highlightedColor{0.3f, 0.9f, 0.4f, 1}, disabledColor{0.95f, 0.3f, 0.3f, 1}, normalColor{1, 1, 1, 1};

    void ImpostorKillButton();
    void ReportDead() {}  // the report panel's button: a report changes nothing in the round
};

class ImpostorRules final : public ModeRules {
  public:
    enum class ButtonState { Normal, Disabled, Highlighted };
    static constexpr int kKillDamage = 200;

    using ModeRules::ModeRules;

    void spawned() override { OnPlayerCreatedImpostor(); }
    void roleApplied(PlayerNetworkController& player) override;
    void dividingTeams(const std::vector<int>& players) override { SetPlayersColor(players); }

    void OnPlayerCreatedImpostor();
    void UpdateImpostor();
    void HighlightKillButton(ButtonState state);
    void ImpostorKillButton();
    void ActiveImpostorButton(bool active);
    void SetKillButton(bool active);
    void DisablePlayerName();
    // The master gives each player a colour of his own.
    void SetPlayersColor(const std::vector<int>& players);

    bool impostorButtonAvailable = false;
    Handle<PlayerNetworkController> otherPlayer;                   // in front of the camera now
    Handle<PlayerNetworkController> otherPlayerNetworkController;  // the last one looked at

  private:
    ImpostorSettings* settings() const;
    PlayerNetworkController* me() const;
    const Color* colorOf(int player) const;
    void highlightFor(float distance);
    Routine scan();
    Routine killButtonCooldown();
};

}  // namespace hb
