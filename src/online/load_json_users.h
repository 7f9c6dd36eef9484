#pragma once
// `LoadJSONUsers`: the account creation panel. Its fields filter what the
// player types as it is typed (the name, password and repeat rules of
// protocol/account_rules.h); the create button checks the three fields in
// order, asks the server whether the name is free, creates the account, and
// opens it like a sign-in: the record is downloaded, applied (carrying the
// device's guest progress into a fresh account) and the hub loads.
//
// It sits on the page's "Main Camera", not on the panel it drives: the panel
// closes as soon as the name is found free, and the chain's tasks must outlive
// that. One chain at a time: a press of the create button while one is under
// way does nothing, so a double tap never sends two creations.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace game::online {

class ServerLink;

class LoadJSONUsers final : public platform::Component {
public:
    using Object = platform::Ref<platform::GameObject>;
    using Field = platform::Ref<platform::ui::InputField>;

    Field usernameTxt;
    Field userpassTxt;
    Field userpass2Txt;
    platform::Ref<platform::ui::Text> errorTxt;
    platform::Ref<platform::ui::Dropdown> countryDropDown;
    Object createUser;
    Object chooseMode;
    Object selectUser;
    // The sign-in panel's fields, filled after a creation.
    Field usernameselectTxt;
    Field passwordselectTxt;

    Object errorComplete;
    Object errorNotLess2;
    Object errorNotLess;
    Object errorMatch;
    Object errorTaken;
    Object errorConnection;

    void start() override;

    void GetJsonData();  // the create button
    void showtheselect();
    void addnewuserTotheFile();
    void GetJsonData2();
    void GetJsonDatawrite();
    // The live filters of the password, repeat and name fields.
    void RemoveSpaces1();
    void RemoveSpaces2();
    void replaceSpecialCHaracters();

    void showErrorComplete();
    void showErrorNotLess2();
    void showErrorNotLess();
    void showErrorMatch();
    void showErrorTaken();
    void showErrorConnection();
    void showErrorCreated();  // hides all six

    // True from the name check to the end of the chain.
    bool busy() const { return busy_; }

    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "LoadJSONUsers"; }

private:
    platform::Task RequestWebService2();
    platform::Task sendTextTonewuserFile();
    platform::Task RequestWebService3();
    platform::Task RequestWebServicewrite();

    void showOnly(const Object& message);
    // The session's link; without one the chain ends with the connection message.
    ServerLink* linkForChain();
    // The server knows the name already: the message line turns red.
    void showNameTaken();
    // A creation the server did not make: the panel opens again with what was typed.
    void creationRefused(long status);

    bool busy_ = false;
};

}  // namespace game::online
