// Small components for the scene tests: they record what happened to them.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"

namespace hb::test {

struct Journal {
    std::vector<std::string> lines;
    void add(std::string s) { lines.push_back(std::move(s)); }
};

class Recorder : public Component {
    HB_COMPONENT(Recorder)
  public:
    // Null until a test sets it. Until then note() writes nothing, so callbacks that run earlier
    // leave no line.
    Journal* journal = nullptr;
    std::string label = "r";
    int hits = 0;
    std::string lastText;
    float speed = 1;
    Vec3 offset{0};
    Color tint;
    std::vector<int> numbers;
    Handle<Object> target;
    Handle<Recorder> buddy;
    Handle<Component> part;

    // Uses the label as it stands at the call, so label "a" gives "a.awake"; a later change of
    // label leaves earlier lines as they were.
    void note(const std::string& what) {
        if (journal) journal->add(label + "." + what);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void hit() { ++hits; }
    // Adds its argument where hit() adds one, so hit() followed by hitBy(3) gives 4.
    void hitBy(int n) { hits += n; }
    void say(std::string text) { lastText = std::move(text); }
};

}  // namespace hb::test
