// The console's `call COMPONENT.OPERATION [ARG]`: runs an operation of the
// active scene the way a control bound to it in a screen file does, through
// the scene's operation table and its resolution rule (the only component of
// that name in the scene), so a script reaches what a button reaches without
// finding the button first.

#include <optional>
#include <string>

#include "app/console/command_sets.h"
#include "app/console/console_context.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/scene_file/component_registry.h"
#include "platform/scene_file/operation_table.h"

namespace app::console {
namespace {

namespace sf = platform::scene_file;

nlohmann::json call(ConsoleContext& c, const CommandArgs& args) {
    if (args.size() < 1 || args.size() > 2) throw CommandError{"usage: call COMPONENT.OPERATION [ARG]"};
    const std::string name = args.word(0, "COMPONENT.OPERATION");
    std::optional<std::string> argument;
    if (args.size() == 2) argument = args.word(1, "ARG");
    platform::Scene* scene = c.engine.activeScene();
    if (scene == nullptr) throw CommandError{"no scene is loaded"};
    const sf::OperationTable* table = sf::operationsOf(*scene);
    if (table == nullptr) throw CommandError{"the scene \"" + scene->name() + "\" has no operations to call"};
    try {
        sf::CheckedAction action = sf::checkAction(*table, name, argument);
        const sf::BoundAction bound = sf::bindAction(*table, std::move(action), *scene, "");
        const std::string object = bound.component->gameObject().name();
        if (!bound.invoke()) throw CommandError{"the component of \"" + name + "\" is gone"};
        return {{"called", bound.action.text}, {"object", object}};
    } catch (const sf::SettingsError& e) {
        throw CommandError{e.what()};
    }
}

}  // namespace

void addCallCommands(CommandRegistry& registry) {
    registry.add({"call", "call COMPONENT.OPERATION [ARG]",
                  "run an operation of the active scene as the control bound to it does", call});
}

}  // namespace app::console
