/*
 * Shows the chosen option in a field and builds its list out of ordinary objects when tapped.
 * open() hangs a full-screen blocker under the outermost canvas, with a panel of one button per
 * option inside it, and keeps only a handle to the blocker. Taps on an entry or beside the list
 * come back through captured handles to close() and setValue(). The value is stored before
 * listeners run, so they read the new one.
 */
#include "engine/ui/dropdown.h"

#include "engine/device/localization.h"

#include <algorithm>

#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"

namespace hb {

HB_DEFINE_COMPONENT(Dropdown, "Dropdown") {
    describeSelectable(t);
    t.field("options", &Dropdown::options)
        .field("value", &Dropdown::value)
        .field("localizeOptions", &Dropdown::localizeOptions)
        .field("fontSize", &Dropdown::fontSize)
        .field("itemHeight", &Dropdown::itemHeight)
        .field("onValueChanged", &Dropdown::onValueChanged)
        .op("SetValue", &Dropdown::setValue);
}

// An index outside the list gives an empty string, so a caption can be drawn with no options.
// Without a Localization service the key itself is shown.
std::string Dropdown::optionText(int index) const {
    if (index < 0 || index >= static_cast<int>(options.size())) return {};
    const std::string& key = options[static_cast<size_t>(index)];
    if (!localizeOptions) return key;
    auto* texts = world().services().find<Localization>();
    return texts ? texts->text(key) : key;
}

// Clamps into the list: with 3 options, 7 becomes 2 and -1 becomes 0. The empty case stands apart
// because std::clamp needs an upper bound no lower than 0, and here it would be -1.
void Dropdown::setValueWithoutNotify(int index) {
    value = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::setValue(int index) {
    int old = value;
    setValueWithoutNotify(index);
    // Compared after clamping, so asking for 9 when the last of 3 options is already chosen
    // notifies nobody.
    if (value == old) return;
    Handle<Dropdown> self(this);
    changed.raise(value);
    if (self) onValueChanged.invoke(object(), value);
}

void Dropdown::onTap(const PointerData&) {
    if (!usable()) return;
    if (isOpen())
        close();
    else
        open();
}

void Dropdown::onDisable() {
    Selectable::onDisable();
    close();
}

void Dropdown::open() {
    close();
    auto* self = object().get<RectTransform>();
    Object* canvasObject = nullptr;
    // Walks up to the root without stopping at the first match, so the outermost canvas wins over
    // a nested one.
    for (Object* o = &object(); o; o = o->parent())
        if (o->get<Canvas>()) canvasObject = o;
    if (!self || !canvasObject) return;
    auto* canvasRect = canvasObject->get<RectTransform>();
    Vec2 origin = canvasRect ? Vec2(canvasRect->rect().x, canvasRect->rect().y) : Vec2(0);
    const Theme& theme = interfaceOf(*this) ? interfaceOf(*this)->theme() : Theme{};

    // A full-screen catcher under the list closes it on a tap beside the list.
    Object& blocker = world().createObject(object().name() + " List", canvasObject);
    blocker.add<RectTransform>().stretch();
    blocker.add<UiImage>().color = {0, 0, 0, 0.25f};
    Handle<Dropdown> me(this);
    blocker.add<Button>().onClickFn = [me] {
        if (me) me->close();
    };
    blocker.get<Button>()->pressedScale = 1;

    Object& panel = world().createObject("Options", &blocker);
    Rect r = self->rect();
    // 16 is the panel's top and bottom padding of 8 each: 3 options of 88 give 280.
    float height = itemHeight * static_cast<float>(options.size()) + 16;
    Vec2 canvasSize = canvasRect ? canvasRect->size() : Vec2(1920, 1080);
    float top = r.y + r.h - origin.y;
    // On a canvas 1080 high, a field at 900 that is 88 high puts that list at 988; 988 + 280
    // overruns, so it moves to 900 - 280 = 620.
    if (top + height > canvasSize.y)
        top = std::max(0.0f, r.y - origin.y - height);  // open upwards near the bottom
    panel.add<RectTransform>().place({0, 0}, {r.x - origin.x, top}, {r.w, height}, {0, 0});
    auto& bg = panel.add<UiImage>();
    bg.color = theme.surface;
    bg.cornerRadius = theme.radius / 2;
    auto& column = panel.add<VerticalLayoutGroup>();
    column.padding = {8, 8, 8, 8};
    column.controlChildWidth = column.childForceExpandWidth = true;

    for (size_t i = 0; i < options.size(); ++i) {
        Object& item = world().createObject(options[i], &panel);
        item.add<RectTransform>().sizeDelta = {r.w - 16, itemHeight};
        auto& img = item.add<UiImage>();
        img.color = static_cast<int>(i) == value ? theme.primary : Color(1, 1, 1, 0.001f);
        img.cornerRadius = theme.radius / 3;
        auto& label = item.add<Text>();
        label.text = optionText(static_cast<int>(i));
        label.fontSize = fontSize;
        label.color = theme.text;
        label.align = HAlign::Center;
        label.wrap = false;
        int index = static_cast<int>(i);
        item.add<Button>().onClickFn = [me, index] {
            if (!me) return;
            // Closing first lets value listeners see the dropdown closed.
            me->close();
            me->setValue(index);
        };
    }
    list_ = &blocker;
}

void Dropdown::close() {
    if (Object* l = list_.get()) {
        // Deactivates the list straight away rather than leaving that to its destruction.
        l->setActive(false);
        world().destroy(*l);
    }
    list_ = nullptr;
}

void Dropdown::drawLook(DrawContext& ctx) {
    if (object().get<UiImage>()) {
        // The image draws the background; only the caption and the arrow remain.
    } else {
        Color tint = !usable() ? disabledTint : pressed_ ? pressedTint : normalTint;
        ctx.painter.roundedRect(ctx.rect, ctx.theme.radius / 2,
                                withAlpha(multiply(ctx.theme.surface, tint), ctx.alpha));
    }
    Rect r = ctx.rect;
    float pad = 24 * ctx.scale;
    TextStyle s;
    s.size = fontSize * ctx.scale;
    s.color = ctx.theme.text;
    s.vAlign = VAlign::Middle;
    s.wrap = false;
    // A long option shrinks rather than run under the arrow.
    s.bestFit = true;
    s.minSize = s.size * 0.6f;
    std::string caption = optionText(value);
    // Keeps one font size free for the arrow: at scale 1 and size 36, a field 400 wide leaves 400
    // - 48 - 36 = 316 for the caption.
    ctx.painter.text(caption, {r.x + pad, r.y, r.w - 2 * pad - s.size, r.h}, s, ctx.alpha);
    std::string arrow;
    utf8::append(arrow, isOpen() ? Font::iconCode("expand_less") : Font::iconCode("expand_more"));
    s.hAlign = HAlign::Right;
    s.size *= 1.3f;
    ctx.painter.text(arrow, {r.x + pad, r.y, r.w - 2 * pad, r.h}, s, ctx.alpha);
}

}  // namespace hb
