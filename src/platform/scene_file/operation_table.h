#pragma once
// The operations of the game's components that a control in a file may call.
//
// Each game component type registers its bindable operations by name, next to
// the component itself (src/run/move_sc_operations.cpp):
//
//   table.add("move_sc", "pasueScene", &game::move_sc::pasueScene);
//   table.add("repeatingBG", "selectWorld", &game::repeatingBG::selectWorld);   // one int argument
//
// A file names an operation as "component.operation" or
// "component.operation(arg)"; the argument is a whole number, a number or a
// text ("name" or name), as the operation takes it. An action resolves, when
// the screen is built into its scene, to one component instance:
//   - with a "target" path beside the action: that component on the object at
//     the path (from a root of the scene, "Main Camera" or "player/body");
//   - without one: the only component of that name in the whole scene, hidden
//     objects included.
// A registered name stands for exactly its type (not for a type derived from it).
// An unknown component or operation, a wrong argument, no such component in the
// scene, or several of them without a target, are load errors. The console's
// `call` goes through the same resolution, so it does what the control does.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace platform {
class Scene;
}

namespace platform::scene_file {

enum class ArgumentKind { none, integer, number, text };
using OperationArgument = std::variant<std::monostate, int, float, std::string>;

class OperationTable {
public:
    using Finder = std::function<platform::Component*(const platform::GameObject&)>;
    using Runner = std::function<void(platform::Component&, const OperationArgument&)>;

    struct Operation {
        ArgumentKind argument = ArgumentKind::none;
        Runner run;
    };

    template <class T>
    bool add(std::string_view component, std::string operation, void (T::*member)()) {
        return addEntry<T>(component, std::move(operation), ArgumentKind::none,
                           [member](platform::Component& c, const OperationArgument&) { (as<T>(c).*member)(); });
    }
    template <class T>
    bool add(std::string_view component, std::string operation, void (T::*member)(int)) {
        return addEntry<T>(component, std::move(operation), ArgumentKind::integer,
                           [member](platform::Component& c, const OperationArgument& a) {
                               (as<T>(c).*member)(std::get<int>(a));
                           });
    }
    template <class T>
    bool add(std::string_view component, std::string operation, void (T::*member)(float)) {
        return addEntry<T>(component, std::move(operation), ArgumentKind::number,
                           [member](platform::Component& c, const OperationArgument& a) {
                               (as<T>(c).*member)(std::get<float>(a));
                           });
    }
    template <class T>
    bool add(std::string_view component, std::string operation, void (T::*member)(const std::string&)) {
        return addEntry<T>(component, std::move(operation), ArgumentKind::text,
                           [member](platform::Component& c, const OperationArgument& a) {
                               (as<T>(c).*member)(std::get<std::string>(a));
                           });
    }
    // An operation that is not one member function (it needs something of the
    // scene besides the component), without an argument.
    template <class T>
    bool addCall(std::string_view component, std::string operation, std::function<void(T&)> call) {
        return addEntry<T>(component, std::move(operation), ArgumentKind::none,
                           [call = std::move(call)](platform::Component& c, const OperationArgument&) { call(as<T>(c)); });
    }

    // nullptr for a name nobody registered.
    const Operation* find(std::string_view component, std::string_view operation) const;
    bool hasComponent(std::string_view component) const { return components_.contains(component); }
    // The component of that registered name on `object`, or nullptr.
    platform::Component* componentOn(std::string_view component, const platform::GameObject& object) const;
    // What finds the component of that registered name on an object (nullptr
    // for a name nobody registered): a search of many objects looks it up once.
    const Finder* finderOf(std::string_view component) const;
    // "move_sc.pasueScene", ... in name order.
    std::vector<std::string> names() const;

private:
    struct Entry {
        std::type_index type;
        Finder finder;
        std::map<std::string, Operation, std::less<>> operations;
    };

    template <class T>
    static T& as(platform::Component& c) {
        return static_cast<T&>(c);  // found by its exact type
    }
    template <class T>
    bool addEntry(std::string_view component, std::string operation, ArgumentKind argument, Runner run) {
        // The component of exactly that type: a scene is searched with this for
        // every component a screen's actions call (a cast costs many times more).
        return addOperation(component, std::type_index(typeid(T)),
                            [](const platform::GameObject& o) -> platform::Component* {
                                return o.getExactComponent<T>();
                            },
                            std::move(operation), Operation{argument, std::move(run)});
    }
    // A name taken already (or a component name given to another type) is
    // refused (false) and logged; the first one stays.
    bool addOperation(std::string_view component, std::type_index type, Finder finder, std::string operation,
                      Operation entry);

    std::map<std::string, Entry, std::less<>> components_;
};

// An action as written: "move_sc.pasueScene" or "repeatingBG.selectWorld(2)".
struct ActionText {
    std::string component;
    std::string operation;
    std::optional<std::string> argument;  // the text between the brackets, trimmed
};
// Throws SettingsError naming what is malformed.
ActionText parseActionText(std::string_view text);

// An action checked against a table: the operation and its argument in the
// operation's type. Throws SettingsError (unknown component or operation, an
// argument missing, extra, or of the wrong type).
struct CheckedAction {
    std::string text;  // as written
    std::string component;
    const OperationTable::Operation* operation = nullptr;
    OperationArgument argument;
};
CheckedAction checkAction(const OperationTable& table, std::string_view text);
// An argument given apart (the console's `call C.O ARG`): the same checks.
CheckedAction checkAction(const OperationTable& table, std::string_view componentDotOperation,
                          std::optional<std::string> argument);

// The component instance an action runs on (the rule above). `target` empty:
// the only one in the scene. Throws SettingsError.
platform::Component& resolveComponent(const OperationTable& table, std::string_view component, platform::Scene& scene,
                                      std::string_view target);

// resolveComponent for several components without a target at once, in one
// pass over the scene: the component of each name, in the order given. Throws
// SettingsError naming the first that the scene does not hold exactly once
// (`failed` tells which).
std::vector<platform::Component*> resolveComponents(const OperationTable& table,
                                                    const std::vector<const std::string*>& components,
                                                    platform::Scene& scene, std::size_t& failed);

// An action bound to its component: what a control runs on each click.
struct BoundAction {
    CheckedAction action;
    platform::Ref<platform::Component> component;

    // Runs the operation; false (logged) when the component is gone.
    bool invoke() const;
};
BoundAction bindAction(const OperationTable& table, CheckedAction action, platform::Scene& scene,
                       std::string_view target);

// The operations a scene built from files uses, for whoever reaches the scene
// from outside its controls (the console's `call`). The scene's builder puts
// one on an object of the scene.
class SceneOperations final : public platform::Component {
public:
    explicit SceneOperations(const OperationTable& operations) : table(&operations) {}
    const OperationTable* table;
    std::string typeName() const override { return "SceneOperations"; }
};
// The scene's SceneOperations (hidden objects included), or nullptr.
const OperationTable* operationsOf(const platform::Scene& scene);

}  // namespace platform::scene_file
