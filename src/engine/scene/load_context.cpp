/*
 * Collects references while objects are being built and resolves them in one later pass, so data
 * may name an object that is created after it. Each entry keeps the current object and root of its
 * own moment, as both can change before resolveAll().
 */
#include "engine/scene/load_context.h"

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

namespace hb {

void LoadContext::reference(const Data& data, std::function<void(Object&)> resolve) {
    const std::string& text = data.text();
    if (text.empty() || text[0] != '@') data.fail("a reference starts with '@', found '" + text + "'");
    pending_.push_back({data, current_, root_, std::move(resolve)});
}

namespace {

Object* findAnywhere(World& world, std::string_view path) {
    if (Object* o = world.activeScene().find(path)) return o;
    return world.persistentScene().find(path);
}

Object* resolvePath(World& world, Object* from, Object* root, std::string_view path) {
    if (path == "self") return from;
    if (path == "root") return root;
    if (path.starts_with("root/")) return root ? root->find(path.substr(5)) : nullptr;
    if (path.starts_with("./") || path.starts_with("../")) return from ? from->find(path) : nullptr;
    if (root) {
        size_t slash = path.find('/');
        // With a root named Shop, "Shop/door" means door below that root. A failed lookup here
        // ends the search and does not go on to the world.
        if (path.substr(0, slash) == root->name())
            return slash == std::string_view::npos ? root : root->find(path.substr(slash + 1));
        if (Object* o = root->find(path)) return o;
    }
    return findAnywhere(world, path);
}

}  // namespace

void LoadContext::resolveAll() {
    // Taken out of the member first, so a resolver that adds a reference cannot disturb this loop.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) {
        std::string_view path = std::string_view(p.data.text()).substr(1);
        // "@self:InputManager" is looked up as "self".
        path = path.substr(0, path.find(':'));  // a component's type after the path is the codec's
        Object* target = resolvePath(world_, p.from, p.root, path);
        if (!target) p.data.fail("no object at '" + std::string(path) + "'");
        p.resolve(*target);
    }
}

}  // namespace hb
