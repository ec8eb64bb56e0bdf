/*
 * Registers the component types of a match with the engine's registry in one call. The list covers
 * the controller, the map's objects, the modes' settings and the display elements.
 */
#include "game/match/match.h"

#include "engine/scene/registry.h"
#include "game/match/display/end_round_board.h"
#include "game/match/display/multiplayer_chat.h"
#include "game/match/display/player_list.h"
#include "game/match/display/votes.h"
#include "game/match/map/net_event_system.h"
#include "game/match/map/projectiles.h"
#include "game/match/map/trigger_handler.h"
#include "game/match/map/weapon_box.h"
#include "game/match/map_settings.h"
#include "game/match/modes/death_match.h"
#include "game/match/modes/death_run.h"
#include "game/match/modes/gifts_farming.h"
#include "game/match/modes/hide_and_seek.h"
#include "game/match/modes/hunger_games.h"
#include "game/match/modes/impostor.h"
#include "game/match/modes/juggernaut.h"
#include "game/match/modes/murder.h"
#include "game/match/modes/player_name_look.h"
#include "game/match/modes/prop_hunt.h"
#include "game/match/modes/traitor_hunt.h"
#include "game/match/network/network_view.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/player/seekers_player_state.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/match/voice/voice_manager.h"

namespace hb {

// Takes components only. The rules classes of the modes are missing on purpose: they are plain
// objects built by ModeRules::create, while their settings are components and belong here.
// DeathMatchSettings, for one, serves both the free-for-all and the team version. A new component
// type needs its own line; leaving it out still compiles, so the compiler gives no warning of it.
void registerMatchComponents(ComponentRegistry& registry) {
    registry.add<NetworkView>();
    registry.add<RoomMultiplayerMenu>();
    registry.add<MapSettings>();
    registry.add<TriggerHandler>();
    registry.add<PlayerNetworkController>();
    registry.add<DeathMatchSettings>();
    registry.add<WeaponsCategoryElement>();
    registry.add<NetEventSystem>();
    registry.add<NetEventObject>();
    // The projectile types need these lines although no code in the match constructs them by hand:
    // they come to life through templates, and the registry is the one place where this function
    // makes them known.
    registry.add<Bullet>();
    registry.add<Projectile>();
    registry.add<ProjectileLauncher>();
    registry.add<ExplosionDamage>();
    registry.add<WaitForDestroy>();
    registry.add<DeathRunSettings>();
    registry.add<PropHuntSettings>();
    registry.add<PropsController>();
    registry.add<Prop>();
    registry.add<MurderSettings>();
    registry.add<EvidenceSettings>();
    registry.add<TTTCustomScript>();
    registry.add<HungerGamesSettings>();
    registry.add<WeaponBoxScript>();
    registry.add<BoxDestroyTrigger>();
    registry.add<GiftsFarmingSettings>();
    registry.add<PlayerNameLook>();
    registry.add<VoiceManager>();
    registry.add<TalkingHighlighter>();
    registry.add<PlayerEndRound>();
    registry.add<MultiplayerChat>();
    registry.add<VoteListElement>();
    registry.add<UIPlayerListElement>();
    registry.add<UIPlayerList>();
    registry.add<HideAndSeekSettings>();
    registry.add<JuggernautSettings>();
    registry.add<ImpostorSettings>();
    registry.add<SeekersPlayerState>();
}

}  // namespace hb
