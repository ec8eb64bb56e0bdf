/*
 * Turns YAML data into live scene objects. The constructor loads the scene list, shared templates,
 * styles and layer names; each scene document adds its own templates and styles when first read,
 * before anything is built from it. Building merges an object's definition over its template
 * chain, creates the object, its components and its children, and only when the whole list exists
 * resolves references, marks kept roots and wakes components. The built objects hold on to the
 * data they came from, so documents are passed around as shared pointers.
 */
#include "engine/scene/scene_library.h"

#include <algorithm>
#include <filesystem>

#include "engine/scene/load_context.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

namespace hb {

namespace fs = std::filesystem;

namespace {

// Counts templates in one chain: the object is depth 0, so sixteen nested templates pass and a
// template named by the sixteenth fails. This is also what ends a cycle.
constexpr int kMaxTemplateDepth = 16;

const std::vector<std::pair<std::string, int>> kBuiltInLayers = {
    {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};

// Component entries are single-key maps: `- Type: {fields}`.
std::pair<std::string, const Data*> componentEntry(const Data& entry) {
    // The returned pointer refers into `entry`, which must outlive it; the type name is a copy.
    if (!entry.isMap() || entry.entries().size() != 1)
        entry.fail("a component is written `- Type: {fields}`");
    const auto& [type, fields] = entry.entries().front();
    return {type, &fields};
}

// Replaces key by key without merging nested values. A null `over` leaves the base as it is, which
// lets a component be written with no fields.
void overlayFields(Data& base, const Data& over) {
    if (over.isNull()) return;
    for (const auto& [k, v] : over.entries()) base.set(k, v);
}

// Merges by component type; a leading '+' forces a second component of a type already there. Over
// a base of A {x: 1, y: 2}, the entries A {x: 5} and +A {x: 9} give A {x: 5, y: 2} followed by A
// {x: 9}. A type the base lacks is appended with or without the '+'.
void overlayComponents(Data& base, const Data& over) {
    Data result = base.isNull() ? Data::makeList(over.file(), over.line()) : base;
    std::vector<Data> items = result.items();
    for (const Data& entry : over.items()) {
        auto [type, fields] = componentEntry(entry);
        bool adding = type.starts_with('+');
        std::string plain = adding ? type.substr(1) : type;
        bool merged = false;
        if (!adding) {
            for (Data& existing : items) {
                auto [t, f] = componentEntry(existing);
                if (t != plain) continue;
                // `f` points into `existing`, so its fields are copied out before `existing` is
                // overwritten below.
                Data combined = f->isNull() ? Data::makeMap(fields->file(), fields->line()) : *f;
                overlayFields(combined, *fields);
                Data wrapper = Data::makeMap(existing.file(), existing.line());
                wrapper.set(plain, combined);
                existing = wrapper;
                merged = true;
                // Only the first component of the type takes the fields; later ones of that type
                // stay as they were.
                break;
            }
        }
        if (!merged) {
            Data wrapper = Data::makeMap(entry.file(), entry.line());
            wrapper.set(plain, *fields);
            items.push_back(wrapper);
        }
    }
    Data list = Data::makeList(result.file(), result.line());
    for (auto& i : items) list.push(i);
    base = list;
}

// `skip`: a key of `over` that is left out.
void overlayObject(Data& base, const Data& over, std::string_view skip = {});

// Children are matched by their written name: the first match is overlaid, while a child that is
// new or has no name is appended. A name that would only come from a child's own template is not
// seen here, because that template is merged later, when buildObject reaches the child.
void overlayChildren(Data& base, const Data& over) {
    std::vector<Data> items = base.items();
    for (const Data& child : over.items()) {
        const Data* name = child.find("name");
        bool merged = false;
        if (name) {
            for (Data& existing : items) {
                const Data* n = existing.find("name");
                if (n && n->text() == name->text()) {
                    overlayObject(existing, child);
                    merged = true;
                    break;
                }
            }
        }
        if (!merged) items.push_back(child);
    }
    Data list = Data::makeList(over.file(), over.line());
    for (auto& i : items) list.push(i);
    base = list;
}

// Components and children merge with what the base holds; a value under another key replaces the
// base's value whole.
void overlayObject(Data& base, const Data& over, std::string_view skip) {
    for (const auto& [k, v] : over.entries()) {
        if (k == skip) continue;
        if (k == "components") {
            Data c = base.has("components") ? base.at("components") : Data();
            overlayComponents(c, v);
            base.set("components", c);
        } else if (k == "children") {
            Data c = base.has("children") ? base.at("children") : Data::makeList(v.file(), v.line());
            overlayChildren(c, v);
            base.set("children", c);
        } else {
            base.set(k, v);
        }
    }
}

}  // namespace

SceneLibrary::SceneLibrary(std::string dataRoot) : root_(std::move(dataRoot)) {
    fs::path list = fs::path(root_) / "scenes" / "list.yaml";
    if (fs::exists(list)) {
        Data d = Data::parseFile(list.string());
        d.requireKeys({"scenes"});
        // The order in this file gives each scene its index.
        for (const Data& s : d.at("scenes").items()) scenes_.push_back(s.text());
    }
    fs::path templates = fs::path(root_) / "templates";
    if (fs::is_directory(templates)) {
        std::vector<std::string> files;
        for (auto& e : fs::recursive_directory_iterator(templates))
            if (e.path().extension() == ".yaml") files.push_back(e.path().string());
        // Directory iteration has no fixed order; sorting makes the reading order, and so which of
        // two duplicate definitions is reported, the same on each run.
        std::sort(files.begin(), files.end());
        for (const Data& d : Data::parseFiles(files)) {
            d.requireKeys({"templates", "styles"});
            readTemplates(d);
            readStyles(d);
        }
    }
    fs::path layers = fs::path(root_) / "layers.yaml";
    // The built-in names go in first so that layers.yaml can give one of them another index.
    for (auto& [name, index] : kBuiltInLayers) layers_[name] = index;
    if (fs::exists(layers)) {
        Data d = Data::parseFile(layers.string());
        d.requireKeys({"layers"});
        for (const auto& [name, index] : d.at("layers").entries()) {
            int i = index.asInt();
            // Object::setLayer keeps only the low five bits, so without this check 32 would
            // quietly become layer 0.
            if (i < 0 || i > 31) index.fail("a layer index is 0 to 31");
            layers_[name] = i;
        }
    }
}

// Returns -1 for a scene missing from the list, even if its file exists; hasScene answers by file
// or cache instead.
int SceneLibrary::sceneIndex(const std::string& name) const {
    auto it = std::find(scenes_.begin(), scenes_.end(), name);
    return it == scenes_.end() ? -1 : static_cast<int>(it - scenes_.begin());
}

const std::string* SceneLibrary::sceneName(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= scenes_.size()) return nullptr;
    return &scenes_[static_cast<size_t>(index)];
}

bool SceneLibrary::hasScene(const std::string& name) const {
    return sceneCache_.contains(name) || fs::exists(fs::path(root_) / "scenes" / (name + ".yaml"));
}

int SceneLibrary::layer(const Data& d) const {
    // Names are tried before numbers, so a layer whose name looks like a number is found by that
    // name.
    if (auto it = layers_.find(d.text()); it != layers_.end()) return it->second;
    int i = d.asInt();
    if (i < 0 || i > 31) d.fail("a layer index is 0 to 31");
    return i;
}

std::optional<int> SceneLibrary::layerIndex(const std::string& name) const {
    if (auto it = layers_.find(name); it != layers_.end()) return it->second;
    return std::nullopt;
}

// Template names share one space across the template folder, included files and scene documents,
// so a second definition is an error rather than an override.
void SceneLibrary::readTemplates(const Data& file) {
    if (const Data* t = file.find("templates")) {
        for (const auto& [name, definition] : t->entries()) {
            if (auto it = templates_.find(name); it != templates_.end())
                definition.fail("template '" + name + "' is already defined at " + it->second.file() + ":" +
                                std::to_string(it->second.line()));
            if (!definition.isMap()) definition.fail("a template is a map of object keys");
            templates_[name] = definition;
        }
    }
}

void SceneLibrary::readStyles(const Data& file) {
    if (const Data* s = file.find("styles")) {
        for (const auto& [type, named] : s->entries()) {
            for (const auto& [name, fields] : named.entries()) {
                // The component type is part of the key, so two types may each have a style of the
                // same name.
                std::string key = type + "." + name;
                if (styles_.contains(key)) fields.fail("style '" + key + "' is already defined");
                styles_[key] = fields;
            }
        }
    }
}

const Data& SceneLibrary::sceneData(const std::string& name) {
    return *sceneDocument(name);
}

// Parses a scene once and shares the cached document from then on. The cache entry is written
// last, so a scene that fails to load is not cached.
std::shared_ptr<const Data> SceneLibrary::sceneDocument(const std::string& name) {
    if (auto it = sceneCache_.find(name); it != sceneCache_.end()) return it->second;
    fs::path path = fs::path(root_) / "scenes" / (name + ".yaml");
    if (!fs::exists(path)) throw DataError(path.string(), 0, "no such scene");
    auto d = std::make_shared<Data>(Data::parseFile(path.string()));
    d->requireKeys({"include", "templates", "styles", "objects"});
    if (const Data* inc = d->find("include")) {
        std::vector<std::string> files;
        for (const Data& f : inc->items()) {
            std::string p = (fs::path(root_) / f.text()).string();
            // Scenes may include the same file, and a list may name it twice; reading it again
            // would fail on its own templates as already defined.
            if (included_.contains(p) || std::find(files.begin(), files.end(), p) != files.end()) continue;
            if (!fs::exists(p)) f.fail("no such file to include: " + f.text());
            files.push_back(p);
        }
        std::vector<Data> parsed = Data::parseFiles(files);
        for (size_t i = 0; i < files.size(); ++i) {
            parsed[i].requireKeys({"templates", "styles"});
            readTemplates(parsed[i]);
            readStyles(parsed[i]);
            included_.insert(files[i]);
        }
    }
    readTemplates(*d);
    readStyles(*d);
    return sceneCache_[name] = std::move(d);
}

// Returns `definition` itself when it names no template, otherwise `storage` filled with the
// merged result, so `storage` must live as long as the returned reference. Recursion reaches the
// innermost template first and each level overlays the one below: for an object using Door, which
// uses Base, the order is Base, Door, object, and the object's keys win.
const Data& SceneLibrary::merged(const Data& definition, int depth, Data& storage) const {
    if (!definition.isMap()) definition.fail("an object is a map of keys");
    const Data* tmpl = definition.find("template");
    if (!tmpl) return definition;
    if (depth >= kMaxTemplateDepth) tmpl->fail("templates nest too deep (do two include each other?)");
    auto it = templates_.find(tmpl->text());
    if (it == templates_.end()) tmpl->fail("no template named '" + tmpl->text() + "'");
    // What a template gives holds no "template" key of its own: it was merged away.
    if (const Data& base = merged(it->second, depth + 1, storage); &base != &storage) storage = base;
    // Set before the overlay so that a name in the definition still replaces it.
    if (!storage.has("name")) storage.set("name", Data::scalar(tmpl->text(), tmpl->file(), tmpl->line()));
    overlayObject(storage, definition, "template");
    storage.setOrigin(definition.file(), definition.line());
    return storage;
}

// `from` is the document that owns `given`, or null when `given` sits in temporary merged data.
// The object is added to `built` before its children, an order that buildObjects and wake rely on.
Object& SceneLibrary::buildObject(World& world, Scene& scene, const std::shared_ptr<const Data>& from,
                                  const Data& given, Object* parent, LoadContext& ctx,
                                  std::vector<Object*>& built) {
    // A part of a templated object is read from data merged for this build alone: it keeps a copy of
    // its own, which its parts then share.
    std::shared_ptr<const Data> document = from ? from : std::make_shared<const Data>(given);
    const Data& raw = from ? given : *document;
    Data storage;
    const Data& definition = merged(raw, 0, storage);
    definition.requireKeys({"name", "tag", "layer", "active", "position", "rotation", "scale", "keep",
                            "components", "children"});
    std::string name = definition.has("name") ? definition.at("name").text() : "Object";
    Object& o = scene.create(name, parent);
    // This pointer shares ownership of the whole document but points at this object's part. It
    // keeps the unmerged definition, so building from it again goes through the templates again.
    o.setDefinition(std::shared_ptr<const Data>(document, &raw));
    if (!parent && !ctx.root()) ctx.setRoot(&o);
    if (const Data* d = definition.find("tag")) o.setTag(d->text());
    if (const Data* d = definition.find("layer")) o.setLayer(layer(*d));
    if (const Data* d = definition.find("position")) o.transform().setLocalPosition(d->asVec3());
    if (const Data* d = definition.find("rotation")) o.transform().setLocalEuler(d->asVec3());
    if (const Data* d = definition.find("scale")) o.transform().setLocalScale(d->asVec3());
    // Written straight to the field; wake() later reads it through activeInHierarchy() and passes
    // over inactive objects.
    if (const Data* d = definition.find("active")) o.active_ = d->asBool();
    built.push_back(&o);

    if (const Data* comps = definition.find("components")) {
        for (const Data& entry : comps->items()) {
            auto [typeName, fields] = componentEntry(entry);
            const TypeInfo* type = world.registry().find(typeName);
            if (!type) entry.fail("unknown component type '" + typeName + "'");
            auto component = type->create();
            // The style goes in first and the component's own fields over it: style {size: 10,
            // bold: true} with own size 12 gives size 12, bold true.
            Data all = Data::makeMap(fields->file(), fields->line());
            if (const Data* style = fields->find("style")) {
                auto it = styles_.find(typeName + "." + style->text());
                if (it == styles_.end()) style->fail("no style '" + style->text() + "' for " + typeName);
                overlayFields(all, it->second);
            }
            overlayFields(all, *fields);
            ctx.setCurrent(&o);
            // The owner is set before the field setters run, since they receive the component.
            component->object_ = &o;
            for (const auto& [key, value] : all.entries()) {
                if (key == "style") continue;
                if (key == "enabled") {
                    component->enabled_ = value.asBool();
                    continue;
                }
                const TypeInfo::FieldSetter* setter = type->findField(key);
                if (!setter) value.fail(typeName + " has no field '" + key + "'");
                (*setter)(*component, value, ctx);
            }
            // Not woken here: references are still unresolved and later objects of the list do not
            // exist yet.
            o.addConfigured(std::move(component), false);
        }
    }
    if (const Data* children = definition.find("children")) {
        // Without a template the children lie inside `document` and can share it. Merged children
        // lie in `storage`, which ends with this call, so null makes each of them take its own
        // copy.
        for (const Data& child : children->items())
            buildObject(world, scene, &definition == &raw ? document : nullptr, child, &o, ctx, built);
    }
    // The key counts only for objects without a parent; on a nested object it has no effect.
    if (const Data* keep = definition.find("keep"); keep && keep->asBool() && !parent) keep_.push_back(&o);
    return o;
}

void SceneLibrary::buildObjects(World& world, Scene& scene, const Data& objects, Object* parent) {
    buildObjects(world, scene, std::make_shared<const Data>(objects), parent);
}

void SceneLibrary::buildObjects(World& world, Scene& scene, const std::shared_ptr<const Data>& list,
                                Object* parent) {
    const Data& objects = *list;
    std::vector<Object*> built;
    // buildObject fills this member, so entries left by an earlier build that threw are dropped
    // first.
    keep_.clear();
    // Every object of the list exists before any reference is resolved, so objects may name each other.
    std::vector<std::unique_ptr<LoadContext>> contexts;
    for (const Data& definition : objects.items()) {
        // Each list entry gets its own context and so its own root; all contexts stay alive until
        // the whole list is built.
        auto ctx = std::make_unique<LoadContext>(world, nullptr);
        std::vector<Object*> mine;
        buildObject(world, scene, list, definition, parent, *ctx, mine);
        // The first object built is the entry's top one. This also sets the root when `parent` is
        // given, a case buildObject leaves alone.
        ctx->setRoot(mine.front());
        built.insert(built.end(), mine.begin(), mine.end());
        contexts.push_back(std::move(ctx));
    }
    for (auto& ctx : contexts) ctx->resolveAll();
    for (Object* o : keep_) world.keepAcrossScenes(*o);
    keep_.clear();
    // Comes last because awake() may itself build objects, which reuses `keep_`.
    wake(world, built);
}

// Two passes, so every awake() of the built active objects has run before the first onEnable().
// Inactive objects are skipped with their flags unset. Liveness is checked again at each step
// because an earlier callback may have destroyed something.
void SceneLibrary::wake(World& world, const std::vector<Object*>& built) {
    (void)world;
    for (Object* o : built) {
        if (!o->alive() || !o->activeInHierarchy()) continue;
        // Looping by index with a fresh size stays valid if a callback adds components and the
        // vector reallocates.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (!c.alive() || c.awoken_) continue;
            // The flag is set before the call, so a nested wake during awake() does not run it
            // twice.
            c.awoken_ = true;
            world.runGuarded("awake", c, [&] { c.awake(); });
        }
    }
    for (Object* o : built) {
        if (!o->alive() || !o->activeInHierarchy()) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (!c.alive() || !c.enabled_ || c.enabledCalled_) continue;
            c.enabledCalled_ = true;
            world.runGuarded("onEnable", c, [&] { c.onEnable(); });
            world.pendingStart_.emplace_back(&c);
        }
    }
}

void SceneLibrary::build(World& world, Scene& scene, const std::string& name) {
    std::shared_ptr<const Data> d = sceneDocument(name);
    // The list pointer shares ownership of the scene document, so the built objects keep it alive
    // without copying it. A scene without "objects" still registers its templates and styles.
    if (const Data* objects = d->find("objects"))
        buildObjects(world, scene, std::shared_ptr<const Data>(d, objects), nullptr);
}

// Builds a one-entry list holding just a template key, so it takes the same path as scene data. An
// unknown template gives null here, while in a data file it is an error.
Object* SceneLibrary::instantiate(World& world, Scene& scene, const std::string& templateName,
                                  Object* parent) {
    if (!hasTemplate(templateName)) return nullptr;
    Data definition = Data::makeMap();
    definition.set("template", Data::scalar(templateName));
    Data list = Data::makeList();
    list.push(definition);
    // create() appends, and a root is created before its children, so with 7 objects present the
    // new root lands at index 7.
    size_t before = scene.objects().size();
    buildObjects(world, scene, list, parent);
    return scene.objects().size() > before ? scene.objects()[before].get() : nullptr;
}

}  // namespace hb
