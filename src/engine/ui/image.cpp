/*
 * Draws an image component as one rounded rectangle, textured when a picture is set or its sprite
 * name is found. The rectangle is first fitted to the picture's proportions, then cut down by the
 * fill amount, and only then coloured and drawn.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/ui/interface_system.h"

namespace hb {

HB_DEFINE_COMPONENT(UiImage, "Image") {
    t.field("color", as<UiImage>(&Graphic::color))
        .field("raycastTarget", as<UiImage>(&Graphic::raycastTarget))
        .field("sprite", &UiImage::sprite)
        .field("cornerRadius", &UiImage::cornerRadius)
        .field("fillMethod", &UiImage::fillMethod)
        .field("fillAmount", &UiImage::fillAmount)
        .field("preserveAspect", &UiImage::preserveAspect)
        .field("blurBackground", &UiImage::blurBackground)
        .field("themeRole", &UiImage::themeRole);
}

void UiImage::draw(DrawContext& ctx) {
    Rect r = ctx.rect;
    Rect uv{0, 0, 1, 1};
    std::shared_ptr<const Image> img = picture;
    if (!img && !sprite.empty()) img = ctx.ui.sprite(sprite);
    if (img && preserveAspect && img->width > 0 && img->height > 0) {
        float aspect = static_cast<float>(img->width) / img->height;
        // A 200x100 picture in a 100x100 rectangle has aspect 2, so it becomes 100x50, centred 25
        // pixels down.
        float w = std::min(r.w, r.h * aspect), h = w / aspect;
        r = {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
    }
    float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fillMethod == FillMethod::Horizontal) {
        // Rectangle and texture range shrink together, so the picture is cropped rather than
        // squashed.
        r.w *= fill;
        uv.w *= fill;
    } else if (fillMethod == FillMethod::Vertical) {
        // Fills from the bottom up, as a gauge does.
        float h = r.h * fill;
        r.y += r.h - h;
        uv.y = 1 - fill;
        uv.h = fill;
        r.h = h;
    }
    if (blurBackground) ctx.painter.list().setBlurBehind(true);
    Color c = drawColor(ctx.alpha);
    if (themeRole != ThemeRole::None) {
        const Theme& th = ctx.theme;
        Color base = themeRole == ThemeRole::Panel     ? th.panel
                     : themeRole == ThemeRole::Surface ? th.surface
                                                       : th.primary;
        // The theme replaces the red, green and blue of `color`, while the control's tint still
        // applies.
        c = withAlpha(multiply(Color{base.r, base.g, base.b, 1}, tint), color.a * ctx.alpha);
    }
    ctx.painter.roundedRect(r, cornerRadius, c, img, uv);
    // The list keeps this setting, so it is switched off again for later shapes.
    if (blurBackground) ctx.painter.list().setBlurBehind(false);
}

}  // namespace hb
