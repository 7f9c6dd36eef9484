#pragma once
// The operations of the main page's components that its controls call by name
// from the screen files ("mainPageScript.backToMain", "LoadJSONUsers.GetJsonData"),
// and the console's `call`.

namespace platform::scene_file {
class OperationTable;
}

namespace game::online {

void registerMainPageOperations(platform::scene_file::OperationTable& table);

}  // namespace game::online
