/*
 * Fills the table through which controls reach the page's components by name. Three lists pair a
 * name with a method taking no arguments, one list per component class, and a loop adds each pair
 * under that class's name. The dropdown's operation takes the chosen position, so it is added on
 * its own. No operation runs here; the table only keeps what a control may call later.
 */
#include "online/main_page_operations.h"

#include "online/language_dropdown.h"
#include "online/load_json.h"
#include "online/load_json_users.h"
#include "online/main_page_script.h"
#include "platform/scene_file/operation_table.h"

namespace game::online {

void registerMainPageOperations(platform::scene_file::OperationTable& table) {
    using P = mainPageScript;
    // The compiler checks the method but not the string beside it: a misspelt name compiles, and a
    // control that asks for the right one would not find it. Odd spellings such as "clearFieldss"
    // are therefore part of what the screen files call and must stay in step with them.
    const std::pair<const char*, void (P::*)()> page[] = {
        {"backToMain", &P::backToMain},
        {"gotomain", &P::gotomain},
        {"createNewUser", &P::createNewUser},
        {"goToChooseMode", &P::goToChooseMode},
        {"cancel", &P::cancel},
        {"clearFieldss", &P::clearFieldss},
        {"showHighScores", &P::showHighScores},
        {"logout", &P::logout},
        {"showlogoutpanel", &P::showlogoutpanel},
        {"loggedout", &P::loggedout},
        {"logingout", &P::logingout},
        {"logingout2", &P::logingout2},
        {"GetJsonData", &P::GetJsonData},
        {"GetJsonDatalogged", &P::GetJsonDatalogged},
        {"GetJsonData3", &P::GetJsonData3},
        {"stopMusic", &P::stopMusic},
        {"OnShareClicked", &P::OnShareClicked},
        {"openStore", &P::openStore},
        {"openYoutube", &P::openYoutube},
        {"openFacebook", &P::openFacebook},
        {"OnClickRateUs", &P::OnClickRateUs},
        {"showSuggestionPanel", &P::showSuggestionPanel},
        {"sendSuggestion", &P::sendSuggestion},
        {"setTheColorsgrey", &P::setTheColorsgrey},
        {"setTheColorswhite", &P::setTheColorswhite},
        {"reset", &P::reset},
        {"closeAll", &P::closeAll},
        {"fillCountries", &P::fillCountries},
    };
    // The component name keeps equal operation names apart: "GetJsonData" is registered for three
    // classes and starts something different in each.
    for (const auto& [name, operation] : page) table.add("mainPageScript", name, operation);

    using U = LoadJSONUsers;
    // The methods that return a task are private to the class; the entries here are public ones,
    // some of which start them.
    const std::pair<const char*, void (U::*)()> creation[] = {
        {"GetJsonData", &U::GetJsonData},
        {"showtheselect", &U::showtheselect},
        {"addnewuserTotheFile", &U::addnewuserTotheFile},
        {"GetJsonData2", &U::GetJsonData2},
        {"GetJsonDatawrite", &U::GetJsonDatawrite},
        {"RemoveSpaces1", &U::RemoveSpaces1},
        {"RemoveSpaces2", &U::RemoveSpaces2},
        {"replaceSpecialCHaracters", &U::replaceSpecialCHaracters},
        {"showErrorComplete", &U::showErrorComplete},
        {"showErrorNotLess2", &U::showErrorNotLess2},
        {"showErrorNotLess", &U::showErrorNotLess},
        {"showErrorMatch", &U::showErrorMatch},
        {"showErrorTaken", &U::showErrorTaken},
        {"showErrorConnection", &U::showErrorConnection},
        {"showErrorCreated", &U::showErrorCreated},
    };
    for (const auto& [name, operation] : creation) table.add("LoadJSONUsers", name, operation);

    using S = LoadJSON;
    const std::pair<const char*, void (S::*)()> signIn[] = {
        {"GetJsonData", &S::GetJsonData},
        {"RemoveSpaces", &S::RemoveSpaces},
        {"GetJsonDatawrite", &S::GetJsonDatawrite},
        {"showErrorWrong", &S::showErrorWrong},
        {"showErrorConnection", &S::showErrorConnection},
    };
    for (const auto& [name, operation] : signIn) table.add("LoadJSON", name, operation);

    // The language list reports the chosen position.
    table.add("dropdown", "HandleInputData", &dropdown::HandleInputData);
}

}  // namespace game::online
