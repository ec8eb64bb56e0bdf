// Automatic layout of an element's children: in a column, in a row or in a grid, with padding,
// spacing and alignment. A ContentSizeFitter sizes an element to what its children need (the
// content of a scroll list). The interface system runs them each frame, parents before children.
#pragma once

#include <array>

#include "engine/scene/field_codec.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"

namespace hb {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    static void fields(RecordBuilder<Padding>& b) {
        b.field("left", &Padding::left)
            .field("right", &Padding::right)
            .field("top", &Padding::top)
            .field("bottom", &Padding::bottom);
    }
};

enum class ChildAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
template <>
struct EnumNames<ChildAlignment> {
    static constexpr std::array<std::string_view, 9> names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                           "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                           "LowerLeft",  "LowerCenter",  "LowerRight"};
};

// What an element would like to measure, for layout groups and size fitters.
Vec2 preferredSize(Object& o, Font& font);

class LayoutGroup : public Component {
  public:
    Padding padding;
    float spacing = 0;
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;
    // Set the children's width or height (to the free room when forced to expand, else their
    // preferred size); otherwise the children keep their own size.
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    // Places the children inside `self` (already computed).
    virtual void arrange(RectTransform& self, Font& font) = 0;
    virtual Vec2 preferred(Font& font) = 0;

    // The active children that take part, in order.
    std::vector<RectTransform*> layoutChildren() const;
    // Where spare room goes: 0 before, 0.5 around, 1 after the children, per axis.
    Vec2 alignFactor() const;
};

class VerticalLayoutGroup : public LayoutGroup {
    HB_COMPONENT(VerticalLayoutGroup)
  public:
    void arrange(RectTransform& self, Font& font) override;
    Vec2 preferred(Font& font) override;
};

class HorizontalLayoutGroup : public LayoutGroup {
    HB_COMPONENT(HorizontalLayoutGroup)
  public:
    void arrange(RectTransform& self, Font& font) override;
    Vec2 preferred(Font& font) override;
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
template <>
struct EnumNames<GridConstraint> {
    static constexpr std::array<std::string_view, 3> names{"Flexible", "FixedColumnCount", "FixedRowCount"};
};

class GridLayoutGroup : public LayoutGroup {
    HB_COMPONENT(GridLayoutGroup)
  public:
    Vec2 cellSize{100, 100};
    Vec2 gridSpacing{0, 0};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void arrange(RectTransform& self, Font& font) override;
    Vec2 preferred(Font& font) override;
    int columnsFor(float width) const;
};

enum class FitMode { Unconstrained, PreferredSize };
template <>
struct EnumNames<FitMode> {
    static constexpr std::array<std::string_view, 2> names{"Unconstrained", "PreferredSize"};
};

class ContentSizeFitter : public Component {
    HB_COMPONENT(ContentSizeFitter)
  public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::PreferredSize;
    void fit(RectTransform& self, Font& font);
};

}  // namespace hb
