// Scenes and templates from data files.
//
// A scene file (data/scenes/NAME.yaml) has `include` (files whose templates and styles it uses),
// `templates`, `styles` and `objects`. An object is a map of: name, tag, layer, active, position,
// rotation (Euler degrees), scale, keep (outlives scene loads), template (a template to start from),
// components (a list of `Type: {fields}`; a type the template already has is overridden field by
// field, `+Type` adds another) and children (a child named as one of the template's overrides it).
// A component's `style: NAME` first applies the fields of styles.Type.NAME. Files under
// data/templates/ are read at start; data/scenes/list.yaml gives the scenes' indices.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/data.h"
#include "engine/core/math.h"

namespace hb {

class World;
class Scene;
class Object;

class SceneLibrary {
  public:
    // Reads data/templates/ and data/scenes/list.yaml below `dataRoot`. Throws DataError on a faulty file.
    explicit SceneLibrary(std::string dataRoot);

    const std::string& dataRoot() const { return root_; }
    const std::vector<std::string>& sceneNames() const { return scenes_; }
    int sceneIndex(const std::string& name) const;
    const std::string* sceneName(int index) const;
    bool hasScene(const std::string& name) const;
    bool hasTemplate(const std::string& name) const { return templates_.contains(name); }
    // Layer names: the built-in ones and those of data/layers.yaml.
    std::optional<int> layerIndex(const std::string& name) const;

    // Parses a scene's file with its includes; the result is cached.
    const Data& sceneData(const std::string& name);
    // Builds a parsed scene's objects into `scene`, wakes them and resolves references.
    void build(World& world, Scene& scene, const std::string& name);
    // Builds one template instance; nullptr when there is no such template.
    Object* instantiate(World& world, Scene& scene, const std::string& templateName, Object* parent);
    // Builds objects from an object list of any data (tests, tools). Each object keeps the data it was
    // built from, a part of the list that it holds on to.
    void buildObjects(World& world, Scene& scene, const Data& objects, Object* parent);
    void buildObjects(World& world, Scene& scene, const std::shared_ptr<const Data>& objects, Object* parent);

  private:
    void readTemplates(const Data& file);
    void readStyles(const Data& file);
    std::shared_ptr<const Data> sceneDocument(const std::string& name);
    // The definition with its template's keys under it: itself when it names none, else `storage`.
    const Data& merged(const Data& definition, int depth, Data& storage) const;
    // `from` holds `definition`; when null, the object keeps a copy of the definition.
    Object& buildObject(World& world, Scene& scene, const std::shared_ptr<const Data>& from,
                        const Data& definition, Object* parent, class LoadContext& ctx,
                        std::vector<Object*>& built);
    void wake(World& world, const std::vector<Object*>& built);
    int layer(const Data& d) const;

    std::string root_;
    std::vector<std::string> scenes_;
    std::map<std::string, Data> templates_;
    std::map<std::string, Data> styles_;  // "Type.name" -> fields
    std::map<std::string, std::shared_ptr<const Data>> sceneCache_;
    std::map<std::string, int> layers_;
    std::set<std::string> included_;
    std::vector<Object*> keep_;
};

}  // namespace hb
