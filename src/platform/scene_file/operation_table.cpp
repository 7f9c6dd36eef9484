/*
 * Turns the text of an action such as "component.operation(arg)" into a call on one component
 * instance. Registration fills a table of operations per component name. An action's text is then
 * parsed, checked against that table, and its argument converted to the type the operation takes.
 * Binding next searches the scene for the instance, and each invoke runs the stored operation on
 * it. Checked actions point into the table, so the table must outlive them. Faults in an action
 * throw SettingsError, while a refused registration or a vanished component is logged and gives
 * false.
 */
#include "platform/scene_file/operation_table.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/scene_file/component_registry.h"

namespace platform::scene_file {
namespace {

// The result is a view into the caller's characters, so it lives only as long as they do. The cast
// matters because std::isspace is undefined for negative char values.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Refusing '.', brackets and spaces keeps the written form unambiguous: "a.b.c" splits into "a"
// and "b.c", and the second part fails here. A leading digit is allowed.
bool isName(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// The alternative put into the variant must match the kind, because the runner registered with
// that kind reads it with std::get, which throws on any other type.
OperationArgument argumentOf(ArgumentKind kind, const std::optional<std::string>& given, const std::string& action) {
    if (kind == ArgumentKind::none) {
        if (given) throw SettingsError("\"" + action + "\" takes no argument");
        return {};
    }
    if (!given) throw SettingsError("\"" + action + "\" needs an argument");
    const std::string& text = *given;
    switch (kind) {
        case ArgumentKind::integer: {
            int value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars stops at the first character it can't use, so "12x" yields 12 with `end`
            // on the 'x', and "2.5" stops at the dot. Only a parse that consumes everything is
            // accepted; a value too large for int comes back in `ec`.
            if (ec != std::errc() || end != text.data() + text.size() || text.empty())
                throw SettingsError("\"" + action + "\" takes a whole number, not \"" + text + "\"");
            return value;
        }
        case ArgumentKind::number: {
            float value = 0.0f;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars also reads "inf" and "nan" as floats, hence the extra finiteness check.
            if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value))
                throw SettingsError("\"" + action + "\" takes a number, not \"" + text + "\"");
            return value;
        }
        case ArgumentKind::text:
            // Outer quotes are dropped after the trimming in parseActionText, so they preserve
            // spaces at the ends of a text. The size check stops a lone quote from counting as
            // both the opening and the closing one.
            if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
            return text;
        case ArgumentKind::none: break;
    }
    return {};
}

// The object at `path` from a root of the scene, hidden or not.
platform::GameObject* objectAtPath(const platform::Scene& scene, std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& object : scene.objects()) {
        if (object->parent() != nullptr || object->destroyRequested() || object->name() != rootName) continue;
        if (slash == std::string_view::npos) return object.get();
        // For "player/body" the root is "player" and the search below it is for "body". Root names
        // may repeat: when this root lacks the rest of the path, the loop goes on to the next one.
        if (platform::Transform* found = object->transform().find(path.substr(slash + 1)))
            return &found->gameObject();
    }
    return nullptr;
}

}  // namespace

bool OperationTable::addOperation(std::string_view component, std::type_index type, Finder finder,
                                  std::string operation, Operation entry) {
    // A name that fails isName could never be called, since parseActionText applies the same test.
    if (!isName(component) || !isName(operation) || !entry.run) {
        platform::log::error("operation table: an operation needs a component name, a name and a body");
        return false;
    }
    auto it = components_.find(component);
    if (it == components_.end()) {
        // The finder is kept from the first registration only; later ones for the same component
        // and type drop theirs.
        it = components_.emplace(std::string(component), Entry{type, std::move(finder), {}}).first;
    } else if (it->second.type != type) {
        platform::log::error("operation table: \"" + std::string(component) + "\" names another component already");
        return false;
    }
    // A component entry created just above has no operations yet, so a refusal here never leaves
    // an empty entry behind.
    if (it->second.operations.contains(operation)) {
        platform::log::error("operation table: \"" + std::string(component) + "." + operation +
                             "\" is registered already");
        return false;
    }
    it->second.operations.emplace(std::move(operation), std::move(entry));
    return true;
}

// The pointer leads into a std::map node, so registering further operations doesn't invalidate it.
const OperationTable::Operation* OperationTable::find(std::string_view component, std::string_view operation) const {
    const auto it = components_.find(component);
    if (it == components_.end()) return nullptr;
    const auto op = it->second.operations.find(operation);
    return op == it->second.operations.end() ? nullptr : &op->second;
}

platform::Component* OperationTable::componentOn(std::string_view component, const platform::GameObject& object) const {
    const auto it = components_.find(component);
    return it == components_.end() ? nullptr : it->second.finder(object);
}

const OperationTable::Finder* OperationTable::finderOf(std::string_view component) const {
    const auto it = components_.find(component);
    return it == components_.end() ? nullptr : &it->second.finder;
}

std::vector<std::string> OperationTable::names() const {
    std::vector<std::string> all;
    for (const auto& [component, entry] : components_)
        for (const auto& [operation, op] : entry.operations) all.push_back(component + "." + operation);
    return all;
}

ActionText parseActionText(std::string_view text) {
    const std::string written(text);
    std::string_view rest = trimmed(text);
    ActionText action;
    if (const std::size_t open = rest.find('('); open != std::string_view::npos) {
        if (rest.back() != ')') throw SettingsError("action \"" + written + "\": the argument must end with ')'");
        // The first '(' and the last ')' delimit the argument: in "a.b(2)" `open` is 3 and the
        // size 6, giving one character, "2". "a.b()" gives an empty argument, which is not the
        // same as none: an operation without an argument refuses it, a text operation accepts it.
        action.argument = std::string(trimmed(rest.substr(open + 1, rest.size() - open - 2)));
        rest = rest.substr(0, open);
    }
    // The brackets are cut off first, so a dot inside an argument such as "1.5" can't be taken for
    // the separator.
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos)
        throw SettingsError("action \"" + written + "\" must be \"component.operation\" or \"component.operation(arg)\"");
    action.component = std::string(rest.substr(0, dot));
    action.operation = std::string(rest.substr(dot + 1));
    if (!isName(action.component) || !isName(action.operation))
        throw SettingsError("action \"" + written + "\" must be \"component.operation\" or \"component.operation(arg)\"");
    return action;
}

CheckedAction checkAction(const OperationTable& table, std::string_view text) {
    ActionText parsed = parseActionText(text);
    if (!table.hasComponent(parsed.component))
        throw SettingsError("action \"" + std::string(text) + "\": no component \"" + parsed.component +
                            "\" has operations");
    const OperationTable::Operation* operation = table.find(parsed.component, parsed.operation);
    if (operation == nullptr)
        throw SettingsError("action \"" + std::string(text) + "\": \"" + parsed.component + "\" has no operation \"" +
                            parsed.operation + "\"");
    CheckedAction checked;
    checked.text = std::string(trimmed(text));
    checked.argument = argumentOf(operation->argument, parsed.argument, checked.text);
    checked.component = std::move(parsed.component);
    checked.operation = operation;
    return checked;
}

CheckedAction checkAction(const OperationTable& table, std::string_view componentDotOperation,
                          std::optional<std::string> argument) {
    // The argument is put back between brackets below ("a.b" and "2" become "a.b(2)") and parsed
    // again, so the first part must not bring a bracket of its own.
    if (componentDotOperation.find('(') != std::string_view::npos)
        throw SettingsError("give the argument apart: \"component.operation ARG\"");
    std::string text(componentDotOperation);
    if (argument) text += "(" + *argument + ")";
    return checkAction(table, text);
}

platform::Component& resolveComponent(const OperationTable& table, std::string_view component, platform::Scene& scene,
                                      std::string_view target) {
    const std::string name(component);
    if (!target.empty()) {
        platform::GameObject* object = objectAtPath(scene, target);
        if (object == nullptr) throw SettingsError("no object \"" + std::string(target) + "\" in the scene");
        platform::Component* found = table.componentOn(component, *object);
        if (found == nullptr)
            throw SettingsError("the object \"" + std::string(target) + "\" has no \"" + name + "\"");
        return *found;
    }
    // Holds the last match, which is meaningful only once the checks below have shown that there
    // is exactly one holder.
    platform::Component* only = nullptr;
    std::vector<std::string> holders;
    for (const auto& object : scene.objects()) {
        if (object->destroyRequested()) continue;
        if (platform::Component* found = table.componentOn(component, *object)) {
            only = found;
            holders.push_back(object->name());
        }
    }
    if (holders.empty()) throw SettingsError("no \"" + name + "\" in the scene");
    if (holders.size() > 1) {
        std::string list;
        for (const std::string& h : holders) list += (list.empty() ? "\"" : ", \"") + h + "\"";
        throw SettingsError("\"" + name + "\" is on several objects (" + list + "): give a \"target\"");
    }
    return *only;
}

std::vector<platform::Component*> resolveComponents(const OperationTable& table,
                                                    const std::vector<const std::string*>& components,
                                                    platform::Scene& scene, std::size_t& failed) {
    std::vector<platform::Component*> found(components.size(), nullptr);
    std::vector<int> counts(components.size(), 0);
    // Each name's finder once, not once an object.
    std::vector<const OperationTable::Finder*> finders(components.size(), nullptr);
    for (std::size_t i = 0; i < components.size(); ++i) finders[i] = table.finderOf(*components[i]);
    for (const auto& object : scene.objects()) {
        if (object->destroyRequested()) continue;
        for (std::size_t i = 0; i < components.size(); ++i) {
            // A name without a finder keeps a count of 0 and is reported below like a component
            // absent from the scene.
            if (finders[i] == nullptr) continue;
            if (platform::Component* c = (*finders[i])(*object)) {
                found[i] = c;
                ++counts[i];
            }
        }
    }
    for (std::size_t i = 0; i < components.size(); ++i) {
        // This pass must skip and count objects just as resolveComponent does, because it relies
        // on that call to throw for any count other than one. `failed` is set beforehand so that
        // the caller can read it after catching.
        if (counts[i] != 1) {
            failed = i;
            // The one-by-one rule says what is wrong, with the holders' names.
            resolveComponent(table, *components[i], scene, "");
        }
    }
    return found;
}

bool BoundAction::invoke() const {
    // The reference is asked on every call, since the component can disappear between binding and
    // a click.
    platform::Component* target = component.get();
    if (target == nullptr || action.operation == nullptr) {
        platform::log::error("action \"" + action.text + "\": its component is gone");
        return false;
    }
    action.operation->run(*target, action.argument);
    return true;
}

BoundAction bindAction(const OperationTable& table, CheckedAction action, platform::Scene& scene,
                       std::string_view target) {
    // Resolving comes before the move below, which empties `action.component`. If it throws,
    // nothing has been bound.
    platform::Component& component = resolveComponent(table, action.component, scene, target);
    return BoundAction{std::move(action), platform::Ref<platform::Component>(component)};
}

// The first holder in the scene's object order decides; the returned table is not owned by the
// caller.
const OperationTable* operationsOf(const platform::Scene& scene) {
    for (const auto& object : scene.objects())
        if (const SceneOperations* operations = object->getComponent<SceneOperations>()) return operations->table;
    return nullptr;
}

}  // namespace platform::scene_file
