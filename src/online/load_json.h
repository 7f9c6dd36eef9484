#pragma once
// `LoadJSON`: the sign-in panel. The server checks the typed name and password
// and answers with the account's record and a session token; the record is
// applied with the sign-in apply (which may carry the device's guest progress
// into a fresh account) and the hub loads. An unknown name and a wrong
// password get the same answer and the same message.
//
// It sits on the page's "Main Camera" with LoadJSONUsers. One sign-in at a
// time: a press while one is under way does nothing, so a record is never
// applied twice.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/input_field.h"

namespace game::online {

class LoadJSON final : public platform::Component {
public:
    using Object = platform::Ref<platform::GameObject>;

    platform::Ref<platform::ui::InputField> usernameTxt;
    platform::Ref<platform::ui::InputField> userpassTxt;
    Object errorWrong;
    Object errorConnection;

    void start() override;

    void GetJsonData();  // the sign-in button
    // From the first press of the sign-in button on, every edit of the
    // password field drops its spaces.
    void RemoveSpaces();
    void GetJsonDatawrite();
    void showErrorWrong();
    void showErrorConnection();

    bool busy() const { return busy_; }

    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "LoadJSON"; }

private:
    platform::Task RequestWebService2(std::string name, std::string password);
    platform::Task RequestWebServicewrite();

    bool busy_ = false;
    bool removingSpaces_ = false;
};

}  // namespace game::online
