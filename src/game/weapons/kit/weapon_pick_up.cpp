/*
 * Lets a player take weapons lying in the world. A WeaponItem's trigger finds the player's
 * WeaponPickUp and calls AssignWeapon, which records the offer, matches it by name to one of the
 * player's weapons and may turn it into ammunition straight away. Otherwise the offer waits in
 * WeaponToPick until the F key or a control calls PickUp, which changes the WeaponManager's list
 * and starts the switch. update also ages the messages and fades the prompt that onGui draws.
 */
#include "game/weapons/kit/weapon_pick_up.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_system.h"
#include "game/weapons/kit/weapon_manager.h"
#include "game/weapons/weapon_script.h"

namespace hb {

template <>
struct EnumNames<kit::PickUpStyle> {
    // In the order of the enumerators, so position 0 is Replace and position 1 is Add.
    static constexpr std::array<std::string_view, 2> names{"Replace", "Add"};
};

namespace kit {

namespace {
constexpr float kPromptAlpha = 0.9f;
// A frame of 0.02 s closes a fifth of the remaining distance.
constexpr float kPromptFade = 10;  // per second, as a lerp factor
constexpr float kCharacterWidth = 10, kPromptHeight = 45, kPromptLift = 105;
constexpr float kMessageAlpha = 0.6f, kMessageWidth = 300, kMessageHeight = 30, kMessageStep = 33,
                kMargin = 10;

WeaponPickUp* pickUpOf(Collider& other) {
    // The collider may sit anywhere in the player's hierarchy; the tag and the component are
    // looked for on its root.
    Object& root = other.object().root();
    return root.tag() == "Player" ? root.get<WeaponPickUp>() : nullptr;
}

bool takesAmmunition(const WeaponScript& w) {
    return w.gunType == GunType::MACHINE_GUN || w.gunType == GunType::SHOTGUN;
}
}  // namespace

HB_DEFINE_COMPONENT(WeaponItem, "WeaponItem") {}

void WeaponItem::onTriggerEnter(Collider& other) {
    if (WeaponPickUp* p = pickUpOf(other)) p->AssignWeapon(object());
}

void WeaponItem::onTriggerExit(Collider& other) {
    // Only the object still on offer is withdrawn: where two triggers overlap, leaving the first
    // does not cancel the offer of the second.
    if (WeaponPickUp* p = pickUpOf(other); p && p->WeaponToPick.get() == &object()) p->WeaponToPick = nullptr;
}

void WeaponPickUp::WorldWeapon::fields(RecordBuilder<WorldWeapon>& b) {
    b.field("name", &WorldWeapon::name).field("template", &WorldWeapon::prefab);
}

HB_DEFINE_COMPONENT(WeaponPickUp, "WeaponPickUp") {
    using P = WeaponPickUp;
    t.field("guiStyle", &P::guiStyle)
        .field("pickUpStyle", &P::pickUpStyle)
        .field("pickAmmoMultiply", &P::pickAmmoMultiply)
        .field("reserveAmmoLimit", &P::reserveAmmoLimit)
        .field("throwForce", &P::throwForce)
        .field("spawnObject", &P::spawnObject)
        .field("weapManager", &P::weapManager)
        .field("actionsToDisplay", &P::actionsToDisplay)
        .field("messageTimeOut", &P::messageTimeOut)
        .field("weapons", &P::weapons)
        .field("playerWeapons", &P::playerWeapons)
        .op("PickUp", &P::PickUp);
}

WeaponScript* WeaponPickUp::held() const {
    return weapManager ? weapManager->SelectedWeapon.get() : nullptr;
}

void WeaponPickUp::AssignWeapon(Object& weapon) {
    WeaponToPick = &weapon;
    // Searched from the back, so the last of several weapons with the same name wins.
    for (auto it = playerWeapons.rbegin(); it != playerWeapons.rend(); ++it)
        if (*it && (*it)->weaponName == weapon.name()) {
            newWeapon = *it;
            break;
        }
    if (WeaponScript* h = held()) {
        for (auto it = weapons.rbegin(); it != weapons.rend(); ++it)
            if (it->name == h->weaponName) {
                // This points into the weapons vector, so it holds only while that vector is
                // neither resized nor reassigned.
                weaponToThrow = &*it;
                break;
            }
    }
    // Ammunition for a weapon the kit carries already.
    WeaponScript* w = newWeapon.get();
    if (!w || !weapManager || !weapManager->carries(w) || !takesAmmunition(*w)) return;
    bool shotgun = w->gunType == GunType::SHOTGUN;
    int perClip = w->bulletsPerClip();
    // With 30 rounds per clip and a limit of 3, a reserve of 89 still takes ammunition and one of
    // 90 does not. The limit is checked before adding, so 89 can become 119.
    if (w->clips() >= perClip * reserveAmmoLimit) return;
    Guarded<int>& reserve = shotgun ? w->shotGun.clips : w->machineGun.clips;
    reserve = reserve + perClip * pickAmmoMultiply;
    w->UpdateUI();
    weapon.destroy();
    // The offer is cleared along with the object, so the key finds nothing to take and the prompt
    // fades.
    WeaponToPick = nullptr;
    AddMessage("Picked ammo for | " + w->weaponName);
}

void WeaponPickUp::PickUp() {
    WeaponScript* w = newWeapon.get();
    WeaponManager* m = weapManager.get();
    Object* lying = WeaponToPick.get();
    // A weapon the manager already carries is refused, which keeps this call from adding it to the
    // list a second time.
    if (!lying || !w || !m || m->carries(w)) return;
    if (pickUpStyle == PickUpStyle::Replace) {
        if (!m->allWeapons.empty()) {
            // Throwing needs both a spawn point and a matching template; without them the held
            // weapon is replaced and nothing appears in the world.
            if (Object* spawn = spawnObject.get(); spawn && weaponToThrow) {
                Transform& at = spawn->transform();
                if (Object* thrown =
                        world().instantiate(weaponToThrow->prefab, at.position(), at.rotation())) {
                    thrown->setName(weaponToThrow->name);
                    if (auto* body = thrown->get<Rigidbody>())
                        body->addForce(-(at.rotation() * kUp) * throwForce);
                }
            }
            // Keeps the slot inside the list: with two weapons, an index of 5 becomes 1.
            auto slot =
                static_cast<size_t>(std::clamp(m->index, 0, static_cast<int>(m->allWeapons.size()) - 1));
            // The switch is started before the slot is overwritten, because the slot still names
            // the weapon to put away.
            m->SwitchWeapons(m->allWeapons[slot], newWeapon);
            m->allWeapons[slot] = newWeapon;
        } else {
            m->allWeapons.push_back(newWeapon);
            m->SwitchWeapons(nullptr, newWeapon);
        }
    } else {
        Handle<WeaponScript> from = m->SelectedWeapon;
        m->allWeapons.push_back(newWeapon);
        // The new weapon is last in the list, so the next cycling step starts from it.
        m->index = static_cast<int>(m->allWeapons.size()) - 1;
        m->SwitchWeapons(from, newWeapon);
    }
    lying->destroy();
    WeaponToPick = nullptr;
    AddMessage("Picked | " + w->weaponName);
}

void WeaponPickUp::AddMessage(std::string message) {
    // actionsList and timer run in parallel, one time for each message, so whatever adds or
    // removes an entry must do so in both.
    actionsList.push_back(std::move(message));
    timer.push_back(messageTimeOut);
}

void WeaponPickUp::update() {
    float dt = world().deltaTime();
    if (auto* ui = world().services().find<InterfaceSystem>();
        ui && ui->input().keyPressed(Key::F) && WeaponToPick)
        PickUp();
    // The index advances only when nothing was erased, since erasing moves the next message into
    // the same place.
    for (size_t i = 0; i < timer.size();) {
        timer[i] -= dt;
        if (timer[i] < 0) {
            timer.erase(timer.begin() + static_cast<std::ptrdiff_t>(i));
            actionsList.erase(actionsList.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // The oldest messages go first, and a negative limit counts as 0, which shows none.
    while (static_cast<int>(actionsList.size()) > std::max(0, actionsToDisplay)) {
        actionsList.erase(actionsList.begin());
        timer.erase(timer.begin());
    }
    float target = WeaponToPick ? kPromptAlpha : 0;
    // The name is kept after the offer ends, so the prompt still reads correctly while it fades
    // out.
    if (WeaponToPick) weapName = WeaponToPick->name();
    // The factor is capped at 1, so a frame longer than 0.1 s lands on the target instead of
    // overshooting it.
    color += (target - color) * std::min(1.0f, dt * kPromptFade);
}

void WeaponPickUp::onGui(Gui& gui) {
    Vec2 screen = gui.screenSize();
    gui.color = {1, 1, 1, color};
    // The fade closes only a part of the gap in each short frame, so a small threshold ends the
    // drawing instead of a test for zero.
    if (weapManager && !weapManager->carries(newWeapon.get()) && color > 0.005f) {
        text = "Press `F` to pick  |  " + weapName;
        // The width is estimated at 10 units per byte of text, not measured from the font.
        float width = static_cast<float>(text.size()) * kCharacterWidth;
        gui.box({std::floor(screen.x / 2 - width / 2), screen.y - kPromptLift, width, kPromptHeight}, text,
                &guiStyle);
    }
    gui.color = {1, 1, 1, kMessageAlpha};
    // The list grows upward from the bottom margin with the newest message lowest; two messages
    // start at 2 * 33 + 10 = 76 units above the screen's lower edge.
    float top = screen.y - static_cast<float>(actionsList.size()) * kMessageStep - kMargin;
    for (size_t i = 0; i < actionsList.size(); ++i)
        gui.box({kMargin, top + static_cast<float>(i) * kMessageStep, kMessageWidth, kMessageHeight},
                actionsList[i], &guiStyle);
    gui.color = {1, 1, 1, 1};
}

}  // namespace kit
}  // namespace hb
