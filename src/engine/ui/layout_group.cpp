/*
 * Measures elements and places children for the column, row and grid groups, and sizes an element
 * to its content. Measuring is recursive: preferredSize asks a group for its preferred size, and a
 * row or column asks preferredSize about its children in turn. Placing goes one level at a time:
 * arrange reads the group's computed rectangle and writes only the children's anchors, position
 * and size delta, so a child's own rectangle changes when its compute next runs. Work is done in
 * unscaled units, which is why computed sizes are divided by the combined scale.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/object.h"
#include "engine/ui/text.h"

namespace hb {

namespace {

// With equal anchors the size delta is the size, valid even before any layout. A stretched
// element's size depends on its parent, so it comes from the last computed rectangle with the
// scale divided out.
Vec2 ownSize(const RectTransform& rt) {
    if (rt.anchorMin == rt.anchorMax) return rt.sizeDelta;
    float s = rt.scale() > 0 ? rt.scale() : 1;
    return rt.size() / s;
}

// Puts a child's rectangle at `pos` with `size`, in its parent's unscaled units from the top left.
void setChildRect(RectTransform& child, Vec2 pos, Vec2 size) {
    // Both anchors at the parent's top left make sizeDelta the plain size and anchoredPosition the
    // pivot's place. With pos (10, 20), size 100 by 40 and a centred pivot, anchoredPosition
    // becomes (60, 40). The child's earlier anchors are overwritten.
    child.anchorMin = child.anchorMax = {0, 0};
    child.sizeDelta = size;
    child.anchoredPosition = pos + size * child.pivot;
}

// Shared by the row and the column, so both load the same seven fields under the same names.
template <class C>
void describeGroup(TypeBuilder<C>& t) {
    t.field("padding", as<C>(&LayoutGroup::padding))
        .field("spacing", as<C>(&LayoutGroup::spacing))
        .field("childAlignment", as<C>(&LayoutGroup::childAlignment))
        .field("controlChildWidth", as<C>(&LayoutGroup::controlChildWidth))
        .field("controlChildHeight", as<C>(&LayoutGroup::controlChildHeight))
        .field("childForceExpandWidth", as<C>(&LayoutGroup::childForceExpandWidth))
        .field("childForceExpandHeight", as<C>(&LayoutGroup::childForceExpandHeight));
}

}  // namespace

Vec2 preferredSize(Object& o, Font& font) {
    auto* rt = o.get<RectTransform>();
    Vec2 size = rt ? ownSize(*rt) : Vec2(0);
    // An enabled group outranks an enabled text, and either replaces the element's own size.
    if (auto* g = o.get<LayoutGroup>(); g && g->enabled()) {
        size = g->preferred(font);
    } else if (auto* t = o.get<Text>(); t && t->enabled()) {
        float width = rt ? ownSize(*rt).x : 0;
        Vec2 p = t->preferredSize(font, t->wrap ? width : 0);
        // Wrapped text keeps the width it was given and only its height follows the content;
        // without wrapping, or with no width yet, the measured width counts.
        size = {t->wrap && width > 0 ? width : p.x, p.y};
    }
    // LayoutElement has the last word, per axis. Zero is a real value and only negatives mean
    // unset. The minimum comes after the preferred size, so preferredWidth 80 with minWidth 120
    // gives 120.
    if (auto* e = o.get<LayoutElement>()) {
        if (e->preferredWidth >= 0) size.x = e->preferredWidth;
        if (e->preferredHeight >= 0) size.y = e->preferredHeight;
        if (e->minWidth >= 0) size.x = std::max(size.x, e->minWidth);
        if (e->minHeight >= 0) size.y = std::max(size.y, e->minHeight);
    }
    return size;
}

std::vector<RectTransform*> LayoutGroup::layoutChildren() const {
    std::vector<RectTransform*> out;
    for (Object* c : object().children()) {
        // Looks at the child's own active flag, so hidden children leave no gap in the layout.
        if (!c->activeSelf()) continue;
        auto* rt = c->get<RectTransform>();
        if (!rt) continue;
        if (auto* e = c->get<LayoutElement>(); e && e->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

Vec2 LayoutGroup::alignFactor() const {
    // Nine alignments, three a row: the column gives x, the row y.
    int i = static_cast<int>(childAlignment);
    // Relies on the order of the ChildAlignment values: MiddleRight is 5, so column 2 and row 1,
    // giving (1, 0.5).
    int column = i % 3, row = i / 3;
    return {static_cast<float>(column) * 0.5f, static_cast<float>(row) * 0.5f};
}

HB_DEFINE_COMPONENT(VerticalLayoutGroup, "VerticalLayoutGroup") {
    describeGroup(t);
}
HB_DEFINE_COMPONENT(HorizontalLayoutGroup, "HorizontalLayoutGroup") {
    describeGroup(t);
}

namespace {

// One axis of a row or column: the main axis stacks children, the cross axis aligns them.
void stack(LayoutGroup& g, RectTransform& self, Font& font, std::vector<RectTransform*> children,
           bool vertical) {
    float s = self.scale() > 0 ? self.scale() : 1;
    Vec2 inner = self.size() / s - Vec2(g.padding.left + g.padding.right, g.padding.top + g.padding.bottom);
    // Vec2 is indexed with 0 for x and 1 for y, which lets the same code serve rows and columns.
    int main = vertical ? 1 : 0, cross = 1 - main;
    bool controlMain = vertical ? g.controlChildHeight : g.controlChildWidth;
    bool controlCross = vertical ? g.controlChildWidth : g.controlChildHeight;
    bool expandMain = vertical ? g.childForceExpandHeight : g.childForceExpandWidth;
    bool expandCross = vertical ? g.childForceExpandWidth : g.childForceExpandHeight;

    std::vector<Vec2> sizes;
    std::vector<float> flex;
    float total = 0, flexTotal = 0;
    for (RectTransform* c : children) {
        Vec2 own = ownSize(*c);
        // Measuring can walk the child's whole branch, so it is skipped when neither axis is
        // controlled.
        Vec2 pref = (controlMain || controlCross) ? preferredSize(c->object(), font) : own;
        Vec2 size = own;
        if (controlMain) size[main] = pref[main];
        // On the cross axis a controlled child fills the room or takes its preferred size, capped
        // at the room.
        if (controlCross) size[cross] = expandCross ? inner[cross] : std::min(pref[cross], inner[cross]);
        float f = 0;
        if (auto* e = c->object().get<LayoutElement>()) f = vertical ? e->flexibleHeight : e->flexibleWidth;
        // Forced expansion gives a child without a flexible share a share of 1; shares set
        // explicitly are kept.
        if (expandMain && controlMain && f == 0) f = 1;
        sizes.push_back(size);
        flex.push_back(f);
        total += size[main];
        flexTotal += f;
    }
    // The empty check matters because size() is unsigned and size() - 1 would wrap round to a huge
    // number.
    float gaps = children.empty() ? 0 : g.spacing * static_cast<float>(children.size() - 1);
    float spare = inner[main] - total - gaps;
    // Spare room is split by share. With 300 inside, children of 100 and 50 and spacing 10, the
    // spare is 140; shares 1 and 3 add 35 and 105, giving 135 + 10 + 155 = 300. Nothing is then
    // left for alignment to shift, hence the zero.
    if (spare > 0 && flexTotal > 0 && controlMain) {
        for (size_t i = 0; i < sizes.size(); ++i) sizes[i][main] += spare * flex[i] / flexTotal;
        spare = 0;
    }
    Vec2 align = g.alignFactor();
    Vec2 origin{g.padding.left, g.padding.top};
    // Negative spare room counts as zero, so children that don't fit start at the padding and run
    // past the far end.
    float at = origin[main] + std::max(0.0f, spare) * align[main];
    for (size_t i = 0; i < children.size(); ++i) {
        Vec2 pos;
        pos[main] = at;
        // Not clamped, unlike the main axis: a centred child of 140 in a room of 100 starts at -20
        // and sticks out equally on both sides.
        pos[cross] = origin[cross] + (inner[cross] - sizes[i][cross]) * align[cross];
        setChildRect(*children[i], pos, sizes[i]);
        at += sizes[i][main] + g.spacing;
    }
}

// Sums the main axis and takes the largest child on the cross axis. A column of 100 by 20 and 60
// by 30 with spacing 5 and padding 10 all round wants 120 by 75.
Vec2 stackPreferred(LayoutGroup& g, Font& font, const std::vector<RectTransform*>& children, bool vertical) {
    int main = vertical ? 1 : 0, cross = 1 - main;
    Vec2 out{0};
    for (RectTransform* c : children) {
        Vec2 p = preferredSize(c->object(), font);
        out[main] += p[main];
        out[cross] = std::max(out[cross], p[cross]);
    }
    if (!children.empty()) out[main] += g.spacing * static_cast<float>(children.size() - 1);
    out += Vec2(g.padding.left + g.padding.right, g.padding.top + g.padding.bottom);
    return out;
}

}  // namespace

void VerticalLayoutGroup::arrange(RectTransform& self, Font& font) {
    stack(*this, self, font, layoutChildren(), true);
}
Vec2 VerticalLayoutGroup::preferred(Font& font) {
    return stackPreferred(*this, font, layoutChildren(), true);
}
void HorizontalLayoutGroup::arrange(RectTransform& self, Font& font) {
    stack(*this, self, font, layoutChildren(), false);
}
Vec2 HorizontalLayoutGroup::preferred(Font& font) {
    return stackPreferred(*this, font, layoutChildren(), false);
}

// The name "spacing" is bound to the two-axis gridSpacing here, not to the inherited single
// number. The control and expand flags are not registered, since arrange gives each child exactly
// cellSize.
HB_DEFINE_COMPONENT(GridLayoutGroup, "GridLayoutGroup") {
    t.field("padding", as<GridLayoutGroup>(&LayoutGroup::padding))
        .field("childAlignment", as<GridLayoutGroup>(&LayoutGroup::childAlignment))
        .field("cellSize", &GridLayoutGroup::cellSize)
        .field("spacing", &GridLayoutGroup::gridSpacing)
        .field("constraint", &GridLayoutGroup::constraint)
        .field("constraintCount", &GridLayoutGroup::constraintCount);
}

// Returns at least 1 in every case, because callers divide by the result.
int GridLayoutGroup::columnsFor(float width) const {
    size_t n = layoutChildren().size();
    int count = std::max(1, constraintCount);
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            return count;
        case GridConstraint::FixedRowCount:
            // Division rounded up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
            return std::max(1, static_cast<int>((n + count - 1) / count));
        case GridConstraint::Flexible:
            break;
    }
    float inner = width - padding.left - padding.right;
    // A row of n cells has only n - 1 gaps, so one gap is added to the room before dividing. Cells
    // of 100 with gaps of 10 in 350 give 360 / 110, so 3 columns.
    return std::max(1, static_cast<int>(std::floor((inner + gridSpacing.x) / (cellSize.x + gridSpacing.x))));
}

void GridLayoutGroup::arrange(RectTransform& self, Font&) {
    auto children = layoutChildren();
    float s = self.scale() > 0 ? self.scale() : 1;
    Vec2 size = self.size() / s;
    int cols = columnsFor(size.x);
    int rows = static_cast<int>((children.size() + cols - 1) / cols);
    // With fewer children than columns only the occupied cells count, so alignment moves what is
    // really there.
    int usedCols = std::min<int>(cols, static_cast<int>(children.size()));
    Vec2 block{usedCols * cellSize.x + std::max(0, usedCols - 1) * gridSpacing.x,
               rows * cellSize.y + std::max(0, rows - 1) * gridSpacing.y};
    Vec2 inner = size - Vec2(padding.left + padding.right, padding.top + padding.bottom);
    Vec2 align = alignFactor();
    // A block larger than the room starts at the padding whatever the alignment.
    Vec2 origin = Vec2(padding.left, padding.top) + glm::max(Vec2(0), inner - block) * align;
    for (size_t i = 0; i < children.size(); ++i) {
        // Cells fill row by row: with 3 columns, child 4 lands in column 1 of row 1.
        int c = static_cast<int>(i) % cols, r = static_cast<int>(i) / cols;
        Vec2 pos = origin + Vec2(c * (cellSize.x + gridSpacing.x), r * (cellSize.y + gridSpacing.y));
        setChildRect(*children[i], pos, cellSize);
    }
}

Vec2 GridLayoutGroup::preferred(Font&) {
    auto children = layoutChildren();
    auto* rt = object().get<RectTransform>();
    // The column count follows the element's present width, so under the Flexible constraint the
    // preferred height depends on that width.
    float width = rt ? ownSize(*rt).x : 0;
    int cols = columnsFor(width);
    int n = static_cast<int>(children.size());
    int rows = (n + cols - 1) / cols;
    int usedCols = std::min(cols, n);
    return {padding.left + padding.right + usedCols * cellSize.x + std::max(0, usedCols - 1) * gridSpacing.x,
            padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * gridSpacing.y};
}

HB_DEFINE_COMPONENT(ContentSizeFitter, "ContentSizeFitter") {
    t.field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .field("verticalFit", &ContentSizeFitter::verticalFit);
}

// Needs `self` computed with its present sizeDelta, because the spans below are derived from both.
// Only sizeDelta changes here; the rectangle follows at the next compute.
void ContentSizeFitter::fit(RectTransform& self, Font& font) {
    if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
    Vec2 p = preferredSize(object(), font);
    // Only an axis whose anchors meet has a size of its own to set; a stretched axis grows by the delta.
    float s = self.scale() > 0 ? self.scale() : 1;
    if (horizontalFit == FitMode::PreferredSize) {
        // Computed size less the delta is the anchors' span. Stretched over a parent of 400 with
        // delta -20, the size is 380 and the span 400, so a preferred width of 300 sets the delta
        // to -100.
        float span = self.anchorMax.x == self.anchorMin.x ? 0 : self.size().x / s - self.sizeDelta.x;
        self.sizeDelta.x = p.x - span;
    }
    if (verticalFit == FitMode::PreferredSize) {
        float span = self.anchorMax.y == self.anchorMin.y ? 0 : self.size().y / s - self.sizeDelta.y;
        self.sizeDelta.y = p.y - span;
    }
}

}  // namespace hb
