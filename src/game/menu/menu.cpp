/*
 * Adds the menu's component types to the registry it is given, so that data files can refer to
 * them. `registerMenuComponents` is one flat list of `add` calls with no condition, no result and
 * no state of its own. The list mixes whole behaviours, such as the interface and the tutorial,
 * with the rows and cells of single screens, which is why the screen headers are included here.
 */
#include "game/menu/menu.h"

#include "engine/scene/registry.h"
#include "game/menu/intro.h"
#include "game/menu/main_interface.h"
#include "game/menu/object_rotator.h"
#include "game/menu/objects_switcher.h"
#include "game/menu/practice_routines.h"
#include "game/menu/screens/cases_screen.h"
#include "game/menu/screens/customization_screen.h"
#include "game/menu/screens/equipment_screen.h"
#include "game/menu/screens/friends_screen.h"
#include "game/menu/screens/inventory_screen.h"
#include "game/menu/screens/leaderboard_screen.h"
#include "game/menu/screens/profile_screen.h"
#include "game/menu/screens/room_browser.h"
#include "game/menu/tutorial.h"
#include "game/menu/tutorial_rifle.h"
#include "game/menu/tutorial_target.h"
#include "game/menu/tutorial_trigger.h"
#include "game/menu/viewport_anchor.h"

namespace hb {

// A new component type of the menu needs its own `add` here and its header above, since the type
// itself is the template argument.
void registerMenuComponents(ComponentRegistry& registry) {
    registry.add<MainInterface>();
    registry.add<SelectListRoomElement>();
    registry.add<InventoryListElement>();
    registry.add<InventoryGrid>();
    registry.add<CaseElement>();
    registry.add<ContractElement>();
    registry.add<PracticeRoutines>();
    registry.add<ObjectRotator>();
    registry.add<ViewportAnchor>();
    registry.add<Intro>();
    registry.add<Tutorial>();
    registry.add<TutorialTrigger>();
    registry.add<TutorialTarget>();
    registry.add<TutorialRifle>();
    // The rows of the customisation and equipment screens.
    registry.add<CustomizationListElement>();
    registry.add<EquipmentListElement>();
    registry.add<ObjectsSwitcher>();
    // The rows of the profile, leaderboard and friends screens.
    registry.add<ProfileItemCell>();
    registry.add<LeaderboardListElement>();
    registry.add<LeaderboardPlayersListElement>();
    registry.add<FriendListElement>();
    registry.add<RequestListElement>();
}

}  // namespace hb
