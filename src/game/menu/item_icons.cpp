#include "game/menu/item_icons.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/animation/animator.h"
#include "engine/device/display.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_library.h"
#include "engine/scene/world.h"
#include "game/match/player/player_appearance.h"
#include "game/menu/item_looks.h"
#include "game/menu/main_interface.h"
#include "game/menu/screens/customization_screen.h"

namespace hb {

namespace {
constexpr float kMargin = 1.12f;  // room round the model, as a share of its size
constexpr float kDanceFadeSeconds = 0.25f;
constexpr float kDanceMoment = 0.2f;  // the share of a dance that its picture shows

// The corners of a renderer's mesh in the world: primitives span -0.5..0.5, the cylinder -1..1 in
// height.
void extend(const MeshRenderer& r, Vec3& lo, Vec3& hi) {
    Vec3 half(0.5f, r.mesh == "cylinder" ? 1.0f : 0.5f, 0.5f);
    Mat4 m = r.transform().worldMatrix();
    for (int i = 0; i < 8; ++i) {
        Vec3 corner((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
        Vec3 p = Vec3(m * Vec4(corner, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
}

void setLayer(Object& o, int layer) {
    o.setLayer(layer);
    for (Object* child : o.children()) setLayer(*child, layer);
}

// Where the camera looks from: a weapon from its side (it lies along +z, its right side to the
// menu's sun), a character and a case from the front, a little from the right and above. Those two
// are turned round to face the sun, which shines towards +z, so that their fronts are lit.
Vec3 viewDirection(int itemClass) {
    if (itemClass == static_cast<int>(ItemClass::Weapons)) return glm::normalize(Vec3(-1, -0.18f, 0));
    if (itemClass == static_cast<int>(ItemClass::Specials)) return glm::normalize(Vec3(0.55f, -0.5f, 1));
    return glm::normalize(Vec3(0.38f, -0.16f, 1));
}
Quat modelTurn(int itemClass) {
    return itemClass == static_cast<int>(ItemClass::Weapons) ? Quat(1, 0, 0, 0)
                                                             : glm::angleAxis(glm::radians(180.0f), kUp);
}

constexpr const char* kCharacter = "PlayerBody";

// The part of a character that a clothing category's picture shows: the head (and its hat) for a
// hat and a skin tone, the upper body for a top, all of it otherwise.
const char* focusOf(int type) {
    if (type == static_cast<int>(ItemType::skin) || type == static_cast<int>(ItemType::hat))
        return "Hips/Torso/Head";
    if (type == static_cast<int>(ItemType::body)) return "Hips/Torso";
    return nullptr;
}
}  // namespace

ItemIcons::ItemIcons(MainInterface& menu) : menu_(menu) {}
ItemIcons::~ItemIcons() = default;

std::shared_ptr<const Image> ItemIcons::icon(const SerializedItem& item) {
    if (noRenderer_) return nullptr;
    std::string key = ItemDatabase::itemId(item._class, item.type, item.item, item.skin);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    std::shared_ptr<const Image> picture = draw(item);
    if (!noRenderer_) cache_[key] = picture;
    return picture;
}

Camera* ItemIcons::camera() {
    if (!camera_) {
        Object& o = menu_.world().createObject("ItemIconCamera");
        Camera& c = o.add<Camera>();
        c.orthographic = true;
        c.cullingMask = 1 << kLayer;
        c.clearFlags = ClearFlags::Color;
        c.backgroundColor = {0, 0, 0, 0};
        // Drawn only on request, never into the screen.
        c.setEnabled(false);
        camera_ = &o;
    }
    return camera_->get<Camera>();
}

std::shared_ptr<const Image> ItemIcons::draw(const SerializedItem& item) {
    World& world = menu_.world();
    auto* display = world.services().find<Display>();
    if (!display) {
        noRenderer_ = true;
        return nullptr;
    }
    auto source = menu_.itemsDatabase.iconSource(item);
    SceneLibrary* library = world.sceneLibrary();
    if (!source || source->model.empty() || !library || !library->hasTemplate(source->model)) return nullptr;
    const CustomItem* entry = item._class == static_cast<int>(ItemClass::Customization)
                                  ? menu_.itemsDatabase.customItem(item._class, item.type, item.item)
                                  : nullptr;
    bool hat = entry && !entry->model.empty();
    // A hat reads as one on a head: it is put on a character, as the match wears it.
    Object* model =
        world.instantiate(hat ? kCharacter : source->model, Vec3(0, kDepth, 0), modelTurn(item._class));
    if (!model) return nullptr;
    Object* worn = nullptr;
    if (hat)
        if (Object* head = model->find("Hips/Torso/Head"))
            worn = library->instantiate(world, model->scene(), source->model, head);
    model->setActive(true);
    if (worn) worn->setActive(true);
    setLayer(*model, kLayer);

    // Dressed as the match dresses it.
    const Material* look = source->look;
    const char* focus = nullptr;
    if (item._class == static_cast<int>(ItemClass::Customization)) {
        if (hat) {
            if (auto* r = worn ? worn->get<MeshRenderer>() : nullptr; r && look) r->material = *look;
        } else if (!source->material.empty()) {
            for (MeshRenderer* r : characterSlot(*model, source->material))
                if (look) r->material = *look;
        } else if (item.type == static_cast<int>(ItemType::dance)) {
            // A dance shows a moment of itself.
            if (auto* animator = model->get<Animator>()) {
                animator->awake();
                const AnimationClip* clip =
                    animator->set() ? animator->set()->findClip(std::to_string(item.skin)) : nullptr;
                // As the menu character dances it: the parameter counts dances from 1.
                if (clip && animator->setInteger(CustomizationScreen::kAnimationParameter, item.skin + 1)) {
                    animator->step(0);
                    animator->step(kDanceFadeSeconds);
                    animator->step(clip->length * kDanceMoment);
                }
            }
        }
        focus = focusOf(item.type);
    } else {
        // A weapon's skin 0 is the weapon as modelled.
        bool plain = item._class == static_cast<int>(ItemClass::Weapons) && item.skin == 0;
        ModelTint(*model).apply(plain ? nullptr : look);
    }

    Object* framed = focus ? model->find(focus) : nullptr;
    std::vector<MeshRenderer*> boxes;
    // Trousers and shoes fill their picture with the boxes they dress.
    bool lower =
        item._class == static_cast<int>(ItemClass::Customization) &&
        (item.type == static_cast<int>(ItemType::pants) || item.type == static_cast<int>(ItemType::shoes));
    if (lower) boxes = characterSlot(*model, source->material);
    if (boxes.empty()) collectRenderers(framed ? *framed : *model, boxes);
    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (MeshRenderer* r : boxes)
        if (r->enabled() && r->object().activeInHierarchy()) extend(*r, lo, hi);
    std::shared_ptr<const Image> picture;
    Camera* cam = camera();
    if (!boxes.empty() && cam && lo.x <= hi.x) {
        Vec3 forward = viewDirection(item._class);
        Quat rotation = lookRotation(forward);
        // The bounds as the camera sees them, to fit the picture.
        Quat toView = glm::inverse(rotation);
        Vec3 vlo(std::numeric_limits<float>::max()), vhi(std::numeric_limits<float>::lowest());
        for (int i = 0; i < 8; ++i) {
            Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
            Vec3 v = toView * corner;
            vlo = glm::min(vlo, v);
            vhi = glm::max(vhi, v);
        }
        Vec3 centre = rotation * ((vlo + vhi) * 0.5f);
        float depth = vhi.z - vlo.z;
        cam->orthographicSize = std::max(vhi.x - vlo.x, vhi.y - vlo.y) * 0.5f * kMargin;
        cam->nearClip = 0.05f;
        cam->farClip = depth + 4;
        cam->transform().setPosition(centre - forward * (depth * 0.5f + 2));
        cam->transform().setRotation(rotation);
        picture = display->drawPicture(world, *cam, kPixels, kPixels);
        if (!picture)
            noRenderer_ = true;
        else
            ++drawn_;
    }
    // Out of the next picture at once: the removal itself waits for the frame's end.
    model->setActive(false);
    world.destroy(*model);
    return picture;
}

}  // namespace hb
