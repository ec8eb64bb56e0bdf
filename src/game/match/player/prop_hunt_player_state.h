// The prop-hunt state of a player, the same on every copy: a hider wears a prop instead of a visible
// body, and its owner looks at itself from behind; a seeker has his body and his own eyes. The owner
// picks the first prop at random when its role is set up, sends every change to all and re-sends the
// worn prop to each newcomer.
#pragma once

#include "engine/scene/handle.h"

namespace hb {

class Object;
class PlayerNetworkController;

class PropHuntPlayerState {
  public:
    static constexpr float kCameraBack = 3.2f;  // metres behind the eye, for the disguised owner
    static constexpr float kCameraUp = 0.7f;

    explicit PropHuntPlayerState(PlayerNetworkController& player) : player_(player) {}

    bool canChangeProp = false;
    int currentPropId = -1;
    Handle<Object> currentProp;  // the worn copy

    // On the owner's copy, at its role's set-up in prop hunt.
    void SetupProphuntPlayer();
    void NetSetupProphuntPlayer(int propId);
    void ChangeProp(int id);
    void NetSetProp(int id);
    void SetProp(int propId);
    // The owner tells a newcomer what it wears.
    void SendTo(int newcomer);
    // Each frame on the owner's copy: the camera behind the prop stays in front of walls.
    void KeepCameraClear();

  private:
    void thirdPerson(bool on);
    PlayerNetworkController& player_;
    Handle<Object> disguiseCamera_;
};

}  // namespace hb
