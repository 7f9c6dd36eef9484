/*
 * Turns the JSON of an object into ObjectSpecs, without touching a scene. Kinds::fromJson first
 * flattens the named kinds, so that ObjectReader can lay an object's own fields over a finished
 * kind. The read method then expands "repeat" and calls readOne for each copy, which fills the
 * engine parts, children and components and comes back to read for each child. Component entries
 * are made through the component method, which checks them against the registry. Faults are thrown
 * as SpecError with the object's path.
 */
#include "platform/scene_file/object_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace platform::scene_file {
namespace {

using nlohmann::json;

// Every field an object may have (pattern_format.h, screen_format.h).
constexpr std::array<std::string_view, 32> objectFields = {
    "name",  "kind",     "position",  "rotation", "scale",    "tag",      "layer",    "active",
    "sprite", "size",    "sortingOrder", "color", "flipX",    "animator", "rigidbody", "colliders",
    "sound", "components", "settings", "children", "repeat",  "comment",
    "rect", "image", "panel", "text", "button", "slider", "scrollbar", "dropdown", "inputField", "template"};

// The UI parts, whose fields a kind and an object merge key by key (a kind
// gives the text's style, the object its identifier).
constexpr std::array<std::string_view, 9> uiParts = {"rect",   "image",     "panel",    "text",      "button",
                                                     "slider", "scrollbar", "dropdown", "inputField"};

// Decides which fields mergeObjectFields joins key by key. A new UI part has to be in objectFields
// too, or withKind refuses it.
bool isUiPart(std::string_view key) { return std::find(uiParts.begin(), uiParts.end(), key) != uiParts.end(); }

constexpr int maxRepeat = 200;   // more copies than any screen holds
constexpr int maxDepth = 16;     // deeper than any level needs; stops runaway nesting
// The limit applies to both signs and is shared by positions, rotations, scales and repeat steps,
// which all pass through finite.
constexpr double maxCoordinate = 1.0e5;

bool isObjectField(std::string_view key) {
    return std::find(objectFields.begin(), objectFields.end(), key) != objectFields.end();
}

// Counts slashes, so a root has depth 0 and "a/b/c" has depth 2. With maxDepth at 16, a path of 17
// segments is the deepest accepted.
int depthOf(const std::string& path) { return static_cast<int>(std::count(path.begin(), path.end(), '/')); }

// A root's path is its bare segment with no leading slash. asTemplate relies on this to recognise
// a root.
std::string childPath(const std::string& parentPath, const std::string& segment) {
    return parentPath.empty() ? segment : parentPath + "/" + segment;
}

// The field name is used only for the message. The range is tested on the double, before callers
// narrow the value to float.
double finite(const json& value, const std::string& path, std::string_view field) {
    if (!value.is_number()) throw SpecError(path, "\"" + std::string(field) + "\" must be a number");
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > maxCoordinate)
        throw SpecError(path, "\"" + std::string(field) + "\" is out of range");
    return d;
}

platform::Vec2 vec2(const json& value, const std::string& path, std::string_view field) {
    if (!value.is_array() || value.size() != 2)
        throw SpecError(path, "\"" + std::string(field) + "\" must be [x, y]");
    return {static_cast<float>(finite(value[0], path, field)), static_cast<float>(finite(value[1], path, field))};
}

std::string text(const json& value, const std::string& path, std::string_view field) {
    if (!value.is_string()) throw SpecError(path, "\"" + std::string(field) + "\" must be a text");
    return value.get<std::string>();
}

// Looks at the object as written, before its kind is merged in, and does not throw on a malformed
// one. That way a path for the error message exists before the object has been checked.
std::string nameOf(const json& object) {
    if (object.is_object()) {
        if (const auto it = object.find("name"); it != object.end() && it->is_string()) return it->get<std::string>();
        if (const auto it = object.find("kind"); it != object.end() && it->is_string()) return it->get<std::string>();
    }
    return "object";
}

}  // namespace

// ---- kinds ---------------------------------------------------------------

json mergeObjectFields(const json& base, const json& over) {
    // Starts from the kind and lays the object over it. Lists of components and children grow,
    // settings and UI parts merge by key, and the rest is replaced whole: an object with its own
    // "colliders" loses the kind's list.
    json merged = base;
    for (const auto& [key, value] : over.items()) {
        if ((key == "components" || key == "children") && merged.contains(key) && merged[key].is_array() &&
            value.is_array()) {
            // The kind's items stay in front, so its components are built before those the object
            // adds.
            for (const json& item : value) merged[key].push_back(item);
        } else if (key == "settings" && merged.contains(key) && merged[key].is_object() && value.is_object()) {
            for (const auto& [type, settings] : value.items()) {
                // Indexing creates a null entry for a type the kind did not mention, which then
                // takes the plain assignment below. Where both have one, a kind's {"speed": 2,
                // "range": 5} under an object's {"speed": 3} gives speed 3 and range 5. Objects
                // nested deeper are replaced, not merged.
                json& target = merged[key][type];
                if (target.is_object() && settings.is_object())
                    target.update(settings);
                else
                    target = settings;
            }
        } else if (isUiPart(key) && merged.contains(key) && merged[key].is_object() && value.is_object()) {
            // Reached only when both sides are objects. A "rect" of "fill" on either side falls
            // through to the replacement below.
            merged[key].update(value);
        } else {
            merged[key] = value;
        }
    }
    return merged;
}

Kinds Kinds::fromJson(const json& kinds) {
    Kinds result;
    if (!kinds.is_object()) throw SpecError("kinds", "\"kinds\" must be an object of named kinds");
    for (const auto& [name, fields] : kinds.items()) {
        // Each kind starts with an empty chain, since the chain holds only the kinds being
        // resolved at the moment. Kinds already resolved as someone's base are returned from
        // resolved_ at once.
        std::vector<std::string> chain;
        result.resolve(name, kinds, chain);
    }
    return result;
}

// Resolves the base first, by recursion, then merges this kind over it and stores the result. If c
// builds on b and b on a, asking for c stores a, b and c in that order.
const json& Kinds::resolve(const std::string& name, const json& all, std::vector<std::string>& chain) {
    if (const auto done = resolved_.find(name); done != resolved_.end()) return done->second;
    const std::string path = "kinds/" + name;
    // A kind still on the chain has not been stored yet, so meeting it again means a loop. With a
    // on b and b on a, the chain is a, b when a comes up a second time; without this test the
    // recursion would not end.
    if (std::find(chain.begin(), chain.end(), name) != chain.end())
        throw SpecError(path, "the kind builds on itself");
    const auto own = all.find(name);
    // A missing base is blamed on the kind that names it, the last one on the chain, because that
    // is the entry to edit.
    if (own == all.end()) throw SpecError(chain.empty() ? path : "kinds/" + chain.back(), "no kind \"" + name + "\"");
    if (!own->is_object()) throw SpecError(path, "a kind must be an object");
    chain.push_back(name);
    json fields = *own;
    if (const auto base = fields.find("kind"); base != fields.end()) {
        const std::string baseName = text(*base, path, "kind");
        json below = resolve(baseName, all, chain);
        // The reference is removed before merging, so a stored kind has no "kind" of its own at
        // the top level. Children inside it keep theirs, and read resolves those later.
        fields.erase("kind");
        fields = mergeObjectFields(below, fields);
    }
    chain.pop_back();
    return resolved_.emplace(name, std::move(fields)).first->second;
}

// Gives a pointer into resolved_, not a copy, so it must not outlive this Kinds. An unknown name
// gives null, which withKind reports.
const json* Kinds::find(const std::string& name) const {
    const auto it = resolved_.find(name);
    return it == resolved_.end() ? nullptr : &it->second;
}

// ---- objects ---------------------------------------------------------------

json ObjectReader::withKind(const json& object, const std::string& path) const {
    if (!object.is_object()) throw SpecError(path, "an object must be a JSON object");
    // A misspelled field of the object is refused here by name instead of being silently ignored.
    for (const auto& [key, value] : object.items())
        if (!isObjectField(key)) throw SpecError(path, "unknown field \"" + key + "\"");
    const auto kind = object.find("kind");
    if (kind == object.end()) return object;
    const std::string kindName = text(*kind, path, "kind");
    const json* base = kinds_.find(kindName);
    if (base == nullptr) throw SpecError(path, "no kind \"" + kindName + "\" in this world");
    // The reference is dropped from a copy, so the merged fields carry no "kind". Code that still
    // needs the kind's name has to ask the original object.
    json own = object;
    own.erase("kind");
    return mergeObjectFields(*base, own);
}

std::vector<ObjectSpec> ObjectReader::read(const json& object, const std::string& parentPath) const {
    return read(object, parentPath, nameOf(object));
}

std::vector<ObjectSpec> ObjectReader::read(const json& object, const std::string& parentPath,
                                           const std::string& segment) const {
    // The segment may differ from the object's name: readChildren adds a position to it when
    // siblings share a name.
    const std::string path = childPath(parentPath, segment);
    // This also ends a kind whose children use that same kind. Kinds::resolve does not look into
    // children, so such a kind loads, and each level read here would open another.
    if (depthOf(path) > maxDepth) throw SpecError(path, "objects nest too deep");
    const json fields = withKind(object, path);
    // A name given by the object or its kind comes first. Otherwise the original object is asked,
    // since the merged fields no longer hold "kind": {"kind": "bear"} becomes "bear".
    const std::string name = fields.contains("name") ? text(fields["name"], path, "name") : nameOf(object);

    int count = 1;
    platform::Vec2 step;
    if (const auto repeat = fields.find("repeat"); repeat != fields.end()) {
        if (!repeat->is_object()) throw SpecError(path, "\"repeat\" must be { \"count\", \"step\" }");
        for (const auto& [key, value] : repeat->items())
            if (key != "count" && key != "step") throw SpecError(path, "unknown field \"repeat." + key + "\"");
        const auto c = repeat->find("count");
        // The range is tested as long long before narrowing to int, so a huge number cannot wrap
        // into the allowed range.
        if (c == repeat->end() || !c->is_number_integer() || c->get<long long>() < 1 ||
            c->get<long long>() > maxRepeat)
            throw SpecError(path, "\"repeat.count\" must be a whole number from 1 to " + std::to_string(maxRepeat));
        count = c->get<int>();
        // Without a step the copies all land on the same position.
        if (const auto s = repeat->find("step"); s != repeat->end()) step = vec2(*s, path, "repeat.step");
    }

    std::vector<ObjectSpec> made;
    made.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        // The first copy keeps the plain name and path; later ones are numbered from 1. Count 3
        // with step [2, 0] at position [1, 0] gives "bear" at x 1, "bear (1)" at x 3 and "bear
        // (2)" at x 5.
        const std::string copyName = k == 0 ? name : name + " (" + std::to_string(k) + ")";
        const std::string copyPath = k == 0 ? path : childPath(parentPath, segment + " (" + std::to_string(k) + ")");
        // The fields are read again for each copy, so that the children's paths contain the path
        // of their own copy, as in "tile/bear (1)/paw".
        ObjectSpec spec = readOne(fields, copyName, copyPath);
        spec.position += step * static_cast<float>(k);
        made.push_back(std::move(spec));
    }
    return made;
}

ObjectSpec ObjectReader::readRoot(const json& object, const std::string& fallbackName) const {
    // Something that is not an object also gets the fallback as its path, so that withKind can
    // refuse it under a useful name.
    const std::string segment = object.is_object() && (object.contains("name") || object.contains("kind"))
                                    ? nameOf(object)
                                    : fallbackName;
    if (object.is_object() && object.contains("repeat")) throw SpecError(segment, "a root object cannot repeat");
    json named = object;
    // Put into a copy of the JSON, because read would otherwise call a root without name and kind
    // "object".
    if (named.is_object() && !named.contains("name") && !named.contains("kind")) named["name"] = fallbackName;
    std::vector<ObjectSpec> roots = read(named, "", segment);
    // The count is at least 1 whenever read returns, so there is a first element to take.
    return std::move(roots.front());
}

// Expects fields already merged with their kind. The name and path come from the caller because
// they differ between repeated copies.
ObjectSpec ObjectReader::readOne(const json& fields, std::string name, const std::string& path) const {
    ObjectSpec spec;
    spec.name = std::move(name);
    spec.path = path;
    if (const auto v = fields.find("tag"); v != fields.end()) spec.tag = text(*v, path, "tag");
    if (spec.tag.empty()) throw SpecError(path, "\"tag\" must not be empty");
    if (const auto v = fields.find("layer"); v != fields.end()) {
        if (!v->is_number_integer() || v->get<long long>() < 0 || v->get<long long>() > 31)
            throw SpecError(path, "\"layer\" must be a whole number from 0 to 31");
        spec.layer = v->get<int>();
    }
    if (const auto v = fields.find("active"); v != fields.end()) {
        if (!v->is_boolean()) throw SpecError(path, "\"active\" must be true or false");
        spec.active = v->get<bool>();
    }
    if (const auto v = fields.find("position"); v != fields.end()) spec.position = vec2(*v, path, "position");
    if (const auto v = fields.find("rotation"); v != fields.end())
        spec.rotation = static_cast<float>(finite(*v, path, "rotation"));
    if (const auto v = fields.find("scale"); v != fields.end()) spec.scale = vec2(*v, path, "scale");
    if (const auto v = fields.find("comment"); v != fields.end() && !v->is_string())
        throw SpecError(path, "\"comment\" must be a text");

    // The rect and the UI's pictures and texts first: an animator or a sound
    // of a UI object finds its rectangle in place.
    readUiParts(fields, spec);
    // readUiParts and this call append to the same engineParts list, so their order here is the
    // order in which the parts are built.
    readEngineParts(fields, spec);
    readChildren(fields, spec);
    // Must come before readComponents: the widgets go into the same list, and the "settings" field
    // can then change a Button or Slider as well.
    readUiWidgets(fields, spec);
    readComponents(fields, spec);
    if (const auto v = fields.find("template"); v != fields.end()) {
        if (!v->is_boolean()) throw SpecError(path, "\"template\" must be true or false");
        // Comes last, so the whole subtree has been read and its faults reported before it is
        // tucked away as a template.
        if (v->get<bool>()) return asTemplate(std::move(spec));
    }
    return spec;
}

// The single place where a type name becomes a ComponentSpec. A type may have a factory, a
// preparer or both; the builder uses the prepared function when there is one and the factory
// otherwise.
ComponentSpec ObjectReader::component(std::string type, json settings, const std::string& path) const {
    const ComponentFactory* factory = registry_.find(type);
    const ComponentPreparer* preparer = registry_.findPreparer(type);
    if (factory == nullptr && preparer == nullptr) throw SpecError(path, "unknown component \"" + type + "\"");
    // Null counts as no settings, so "rigidbody": null gives the same default body as an empty
    // object.
    if (settings.is_null()) settings = json::object();
    if (!settings.is_object()) throw SpecError(path, "the settings of \"" + type + "\" must be an object");
    // The spec keeps the factory pointer as the registry returned it. What it points to must stay
    // alive until the object, or the last copy of a template, has been built.
    ComponentSpec spec{std::move(type), std::move(settings), factory, {}};
    if (preparer != nullptr) {
        try {
            // The preparer runs while the file is being read, so its complaints about the settings
            // appear now and carry the object's path.
            spec.prepared = (*preparer)(spec.settings);
        } catch (const SettingsError& e) {
            throw SpecError(path, spec.type + ": " + e.what());
        } catch (const json::exception& e) {
            throw SpecError(path, spec.type + ": " + e.what());
        }
    }
    return spec;
}

void ObjectReader::readEngineParts(const json& fields, ObjectSpec& spec) const {
    const std::string& path = spec.path;
    // The sprite renderer: any of its fields makes one.
    json sprite = json::object();
    // The fields are copied under their own names, which are the keys the SpriteRenderer factory
    // reads. A lone "color" or "size" is enough to make a renderer.
    for (const char* key : {"sprite", "size", "sortingOrder", "color", "flipX"})
        if (const auto v = fields.find(key); v != fields.end()) sprite[key] = *v;
    if (!sprite.empty()) spec.engineParts.push_back(component("SpriteRenderer", std::move(sprite), path));

    if (const auto v = fields.find("animator"); v != fields.end())
        spec.engineParts.push_back(component("Animator", json{{"controller", *v}}, path));

    if (const auto v = fields.find("rigidbody"); v != fields.end())
        spec.engineParts.push_back(component("Rigidbody2D", *v, path));

    if (const auto v = fields.find("colliders"); v != fields.end()) {
        if (!v->is_array()) throw SpecError(path, "\"colliders\" must be a list");
        for (const json& collider : *v) {
            if (!collider.is_object() || !collider.contains("shape"))
                throw SpecError(path, "a collider needs a \"shape\": box, circle or capsule");
            const std::string shape = text(collider["shape"], path, "shape");
            json settings = collider;
            // The shape has done its work by choosing the type, and the collider factories do not
            // list it among their keys.
            settings.erase("shape");
            if (shape == "box")
                spec.engineParts.push_back(component("BoxCollider2D", std::move(settings), path));
            else if (shape == "circle")
                spec.engineParts.push_back(component("CircleCollider2D", std::move(settings), path));
            else if (shape == "capsule")
                spec.engineParts.push_back(component("CapsuleCollider2D", std::move(settings), path));
            else
                throw SpecError(path, "unknown collider shape \"" + shape + "\" (box, circle or capsule)");
        }
    }

    if (const auto v = fields.find("sound"); v != fields.end()) {
        // A plain text is wrapped as a "sound" setting; an object goes through unchanged and can
        // add loop, volume or playOnAwake.
        if (v->is_string())
            spec.engineParts.push_back(component("AudioSource", json{{"sound", *v}}, path));
        else if (v->is_object())
            spec.engineParts.push_back(component("AudioSource", *v, path));
        else
            throw SpecError(path, "\"sound\" must be a sound name or { \"name\", ... }");
    }
}

namespace {

// The key must be present: indexing a const json object with a missing key is undefined. Callers
// test with contains first.
json uiSettings(const json& fields, const char* key, const std::string& path) {
    const json& value = fields[key];
    if (!value.is_object()) throw SpecError(path, "\"" + std::string(key) + "\" must be an object");
    return value;
}

}  // namespace

// Runs before readEngineParts, with the rect first, so a RectTransform leads the object's list of
// engine parts.
void ObjectReader::readUiParts(const json& fields, ObjectSpec& spec) const {
    const std::string& path = spec.path;
    if (const auto v = fields.find("rect"); v != fields.end()) {
        if (v->is_string() && v->get<std::string>() == "fill")
            spec.engineParts.push_back(component("RectTransform", json{{"fill", true}}, path));
        else if (v->is_object())
            spec.engineParts.push_back(component("RectTransform", *v, path));
        else
            throw SpecError(path, "\"rect\" must be \"fill\" or { \"anchor\", \"pivot\", \"size\", \"offset\", ... }");
    }
    // Tested on the merged fields, so a panel from the kind and an image from the object clash
    // too.
    if (fields.contains("panel") && fields.contains("image"))
        throw SpecError(path, "an object is a \"panel\" or has an \"image\", not both");
    for (const char* key : {"panel", "image", "text"})
        if (fields.contains(key)) {
            // Told apart by first letter, which works only while these three keys start
            // differently; a fourth key needs another look here.
            const char* type = key[0] == 'p' ? "Panel" : key[0] == 'i' ? "Image" : "Text";
            spec.engineParts.push_back(component(type, uiSettings(fields, key, path), path));
        }
}

// Widgets go into components, not engineParts, so the builder adds them after the children exist.
void ObjectReader::readUiWidgets(const json& fields, ObjectSpec& spec) const {
    const std::string& path = spec.path;
    if (fields.contains("button")) {
        json settings = uiSettings(fields, "button", path);
        if (const auto widget = settings.find("widget"); widget != settings.end()) {
            // A game's own button ("JumpControl"), registered like any component;
            // the button's own settings keep its name, so the button knows to
            // take the widget as its button.
            spec.components.push_back(component(text(*widget, path, "button.widget"), json::object(), path));
        }
        spec.components.push_back(component("Button", std::move(settings), path));
    }
    const std::pair<const char*, const char*> widgets[] = {
        {"slider", "Slider"}, {"scrollbar", "Scrollbar"}, {"dropdown", "Dropdown"}, {"inputField", "InputField"}};
    for (const auto& [key, type] : widgets)
        if (fields.contains(key)) spec.components.push_back(component(type, uiSettings(fields, key, path), path));
}

// Splits the object in two: an inactive holder that stands in the tree, and the full spec kept
// behind it for making copies.
ObjectSpec ObjectReader::asTemplate(ObjectSpec spec) const {
    if (spec.path.find('/') == std::string::npos) throw SpecError(spec.path, "a root object cannot be a template");
    ObjectSpec holder;
    holder.name = spec.name;
    holder.path = spec.path;
    holder.tag = spec.tag;
    holder.layer = spec.layer;
    // The holder is hidden and the template itself made active, so an "active" value in the file
    // has no effect on a template and its copies start out shown.
    holder.active = false;
    spec.active = true;
    // Shared and const, so the Prefab made from it can keep the spec alive and build from it many
    // times.
    holder.templateSpec = std::make_shared<const ObjectSpec>(std::move(spec));
    return holder;
}

void ObjectReader::readComponents(const json& fields, ObjectSpec& spec) const {
    const std::string& path = spec.path;
    if (const auto v = fields.find("components"); v != fields.end()) {
        if (!v->is_array()) throw SpecError(path, "\"components\" must be a list");
        for (const json& entry : *v) {
            if (!entry.is_object() || !entry.contains("type"))
                throw SpecError(path, "a component needs a \"type\"");
            for (const auto& [key, value] : entry.items())
                if (key != "type" && key != "settings")
                    throw SpecError(path, "unknown field \"" + key + "\" of a component");
            const json settings = entry.contains("settings") ? entry["settings"] : json::object();
            spec.components.push_back(component(text(entry["type"], path, "type"), settings, path));
        }
    }
    // Read after the list, so it can change components that came from the kind as well as the
    // object's own. Engine parts are in another list and cannot be reached by this field.
    if (const auto v = fields.find("settings"); v != fields.end()) {
        if (!v->is_object()) throw SpecError(path, "\"settings\" must be { type: { ... } }");
        for (const auto& [type, changes] : v->items()) {
            if (!changes.is_object()) throw SpecError(path, "the settings for \"" + type + "\" must be an object");
            // Takes the first component of that type; a second one of the same type keeps its
            // settings.
            auto target = std::find_if(spec.components.begin(), spec.components.end(),
                                       [&](const ComponentSpec& c) { return c.type == type; });
            if (target == spec.components.end())
                throw SpecError(path, "\"settings\" names \"" + type + "\", which this object does not have");
            json settings = target->settings;
            // The changes go over the entry's settings key by key, and the entry is then made anew
            // so that a preparer sees the final settings. Changing the old entry in place would
            // leave its prepared function with the earlier ones.
            settings.update(changes);
            *target = component(target->type, std::move(settings), path);
        }
    }
}

void ObjectReader::readChildren(const json& fields, ObjectSpec& spec) const {
    const auto v = fields.find("children");
    if (v == fields.end()) return;
    if (!v->is_array()) throw SpecError(spec.path, "\"children\" must be a list");
    std::map<std::string, int, std::less<>> uses;
    // Names are counted in a first pass, because the first of two equal names must already be
    // marked when it is read.
    for (const json& child : *v) ++uses[nameOf(child)];
    for (std::size_t i = 0; i < v->size(); ++i) {
        const json& child = (*v)[i];
        const std::string name = nameOf(child);
        // The number is the position in the whole list, not among the namesakes: bear, tree, bear
        // become "bear[0]", "tree" and "bear[2]". Only the path is marked; the object's name stays
        // as it is.
        const std::string segment = uses[name] > 1 ? name + "[" + std::to_string(i) + "]" : name;
        // One entry can yield several specs through "repeat", and they are added in order as
        // siblings.
        for (ObjectSpec& made : read(child, spec.path, segment)) spec.children.push_back(std::move(made));
    }
}

}  // namespace platform::scene_file
