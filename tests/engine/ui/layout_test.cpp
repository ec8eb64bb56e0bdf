/*
 * Builds small trees of anchored, stacked, gridded and scrolled elements and compares the
 * resulting rectangles with values worked out by hand. ui.refresh() is enough where only the
 * layout matters, while scrolling needs whole frames because input and inertia act there.
 * Rectangles are in canvas units with y growing downwards, so a window size must be divided by the
 * canvas scale before the two are compared.
 */
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace hb::test {
namespace {

TEST_F(UiFixture, AnchorsHoldCornersFrom4x3To21x9) {
    // A corner button and a stretched bar, laid out on three window shapes.
    Object& corner = element("corner", nullptr, {1, 0}, {-60, 60}, {88, 88});
    Object& bar = element("bar", nullptr, {0, 1}, {0, 0}, {0, 100});
    auto& barRect = *bar.get<RectTransform>();
    // Anchors at both sides make the width follow the canvas, and a width of 0 in the element adds
    // nothing to it. With the pivot at the bottom the bar's lower edge stays on the canvas's lower
    // edge.
    barRect.anchorMin = {0, 1};
    barRect.anchorMax = {1, 1};
    barRect.pivot = {0.5f, 1};
    for (Vec2 window : {Vec2(1440, 1080), Vec2(1920, 1080), Vec2(2560, 1080)}) {
        SCOPED_TRACE(window.x);
        input.setScreenSize(window);
        ui.refresh();
        // For 1440 by 1080 the scale is about 0.866, so the canvas measures about 1663 by 1247
        // units.
        float s = canvas->get<Canvas>()->scale();
        Vec2 size = window / s;
        // The canvas keeps the reference's proportions on the matched axis and grows on the other.
        EXPECT_NEAR(size.x / size.y, window.x / window.y, 1e-3f);
        const Rect& c = corner.get<RectTransform>()->rect();
        EXPECT_NEAR(c.x + c.w / 2, size.x - 60, 0.01f);
        EXPECT_NEAR(c.y + c.h / 2, 60, 0.01f);
        EXPECT_NEAR(c.w, 88, 0.01f);
        const Rect& b = barRect.rect();
        EXPECT_NEAR(b.x, 0, 0.01f);
        EXPECT_NEAR(b.w, size.x, 0.01f);
        EXPECT_NEAR(b.y + b.h, size.y, 0.01f);
    }
    // Match 0.5 between width and height: 4:3 and 21:9 scale by the geometric mean of both ratios.
    Canvas& cv = *canvas->get<Canvas>();
    // The width ratio is 1440 / 1920 = 0.75 and the height ratio is 1; their geometric mean is the
    // root of 0.75.
    EXPECT_NEAR(cv.scaleFor({1440, 1080}), std::sqrt(0.75f), 1e-4f);
    EXPECT_NEAR(cv.scaleFor({2560, 1080}), std::sqrt(2560.f / 1920.f), 1e-4f);
    // At 1 only the height counts, so the wide window scales by 1 and 720 lines by two thirds.
    cv.matchWidthOrHeight = 1;
    EXPECT_NEAR(cv.scaleFor({2560, 1080}), 1, 1e-4f);
    EXPECT_NEAR(cv.scaleFor({1280, 720}), 720.f / 1080.f, 1e-4f);
}

TEST_F(UiFixture, VerticalGroupStacksChildrenWithPaddingAndSpacing) {
    Object& list = element("list", nullptr, {0, 0}, {0, 0}, {400, 600});
    list.get<RectTransform>()->pivot = {0, 0};
    auto& group = list.add<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: the first row starts at x 10 and y 30 and is 400 - 10
    // - 20 = 370 wide.
    group.padding = {10, 20, 30, 0};
    group.spacing = 5;
    group.controlChildWidth = group.childForceExpandWidth = true;
    group.childAlignment = ChildAlignment::UpperCenter;
    std::vector<Object*> rows;
    for (float h : {50.f, 80.f, 40.f}) rows.push_back(&element("row", &list, {0.5f, 0.5f}, {0, 0}, {100, h}));
    // Were it counted, the third row would start at 30 + 50 + 5 + 80 + 5 = 170 and not at 85.
    rows[1]->setActive(false);  // hidden rows take no room
    ui.refresh();
    const Rect& a = rows[0]->get<RectTransform>()->rect();
    const Rect& c = rows[2]->get<RectTransform>()->rect();
    EXPECT_FLOAT_EQ(a.x, 10);
    EXPECT_FLOAT_EQ(a.y, 30);
    EXPECT_FLOAT_EQ(a.w, 370);
    EXPECT_FLOAT_EQ(a.h, 50);
    EXPECT_FLOAT_EQ(c.y, 30 + 50 + 5);
    // The group controls only the width here, so a row keeps its own height.
    EXPECT_FLOAT_EQ(c.h, 40);
}

TEST_F(UiFixture, GridPlacesCellsInRowsAndFitterGrowsContent) {
    // The height of 10 is far too small on purpose for the check: the fitter has to replace it.
    Object& grid = element("grid", nullptr, {0, 0}, {0, 0}, {320, 10});
    grid.get<RectTransform>()->pivot = {0, 0};
    auto& g = grid.add<GridLayoutGroup>();
    g.cellSize = {100, 50};
    g.gridSpacing = {10, 10};
    g.padding.left = 5;
    grid.add<ContentSizeFitter>();
    std::vector<Object*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(&element("cell", &grid, {0, 0}, {0, 0}, {1, 1}));
    ui.refresh();
    // 320 wide fits (320 - 5 + 10) / 110 = 2 columns... of 100 with 10 between.
    EXPECT_EQ(g.columnsFor(320), 2);
    const Rect& last = cells[4]->get<RectTransform>()->rect();
    // Five cells in two columns put the last one alone in the third row: x is the left padding and
    // y is 2 * (50 + 10) = 120.
    EXPECT_FLOAT_EQ(last.x, 5);
    EXPECT_FLOAT_EQ(last.y, 120);
    EXPECT_FLOAT_EQ(cells[1]->get<RectTransform>()->rect().x, 115);
    // Three rows of 50 with two gaps of 10 make 170.
    EXPECT_FLOAT_EQ(grid.get<RectTransform>()->rect().h, 170);
}

// A list of rows in a view 300 high: content 20 rows of 100.
struct ScrollFixture : UiFixture {
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    ScrollFixture() {
        Object& view = element("view", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 300});
        view.add<UiImage>();
        scroll = &view.add<ScrollRect>();
        Object& c = world.createObject("content", &view);
        content = &c.add<RectTransform>();
        // Stretched across the view and pinned to its top edge, with the pivot there too, so when
        // the fitter makes the content taller it grows downwards and its start stays in place.
        content->anchorMin = {0, 0};
        content->anchorMax = {1, 0};
        content->pivot = {0.5f, 0};
        content->sizeDelta = {0, 0};
        auto& v = c.add<VerticalLayoutGroup>();
        v.controlChildWidth = v.childForceExpandWidth = true;
        c.add<ContentSizeFitter>();
        for (int i = 0; i < 20; ++i) element("row" + std::to_string(i), &c, {0, 0}, {0, 0}, {400, 100});
        scroll->content = content;
        frame();
    }
};

TEST_F(ScrollFixture, WheelAndDragMoveTheContentWithinItsEnds) {
    EXPECT_FLOAT_EQ(content->rect().h, 2000);
    // The middle of the window, where the view is centred, so wheel and drag both land on it.
    Vec2 centre{960, 540};
    input.handle(WheelEvent{centre, {0, -2}});  // two notches down
    frame();
    // Scrolling down moves the content up, so its position runs from 0 at the start to negative
    // values.
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, -2 * scroll->scrollSensitivity);
    input.handle(WheelEvent{centre, {0, 50}});  // far past the start
    frame();
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);

    // A swipe up by 250 shows what lies 250 further down; then inertia carries on a little.
    send(PointerPhase::Down, centre);
    frame();
    // One step per frame, so the drag has a speed for the inertia to take over on release.
    for (int i = 1; i <= 5; ++i) {
        send(PointerPhase::Move, centre - Vec2(0, 50 * i));
        frame();
    }
    // The content follows the finger one to one, with none of the first motion lost.
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, -250);
    send(PointerPhase::Up, centre - Vec2(0, 250));
    frame();
    float after = content->anchoredPosition.y;
    // Long enough for the motion to die out, since the velocity must then be exactly 0.
    for (int i = 0; i < 240; ++i) frame();
    EXPECT_LT(content->anchoredPosition.y, after);
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0);
    // Never past the end: 2000 of content in a 300 view.
    scroll->scrollToEnd();
    // The end is 300 - 2000 = -1700, where the content's last row touches the bottom of the view.
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, -1700);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition(), 1);
}

}  // namespace
}  // namespace hb::test
