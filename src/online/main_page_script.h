#pragma once
// `mainPageScript`, on the main page's "Main Camera" with the page's music
// player: the choice between playing as a guest, signing in and creating an
// account; the signed-in start (news check, record refresh, hub); the totals,
// the music switch, suggestions, sharing, the store and social links, logout
// and the full reset. The account panels themselves are LoadJSONUsers' and
// LoadJSON's (load_json_users.h, load_json.h); the leaderboard is
// HighscoreTable's. The shop is the hub's piece (hub::Shop): that module builds
// on this one, so the page's builder makes the page's shop and hands it over
// (giveShop), and its operations reach it as "mainPageScript.showShop", ...
//
// Nothing is asked of the server when the page opens: the signed-in chain
// starts at the play button. A connection failure or an announced update stops
// it on this page with `logginOutPanel` or `newPnael` showing.

#include <memory>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace game::hub {
class Shop;
}

namespace game::online {

class mainPageScript final : public platform::Component {
public:
    using Object = platform::Ref<platform::GameObject>;
    using Field = platform::Ref<platform::ui::InputField>;

    // The page's music and its switch.
    platform::Ref<platform::audio::AudioSource> theCameraMusic;
    bool musicINdicator = false;  // true while the music is muted
    Object musicButton;           // its Image shows the music state
    platform::render::SpriteRef musicOn;
    platform::render::SpriteRef noMusic;

    // The panels.
    Object chooseMode;
    Object createUser;
    Object selectUser;
    Object highScoreBoard;
    Object newPnael;
    Object shopPanel;
    Object loggedOut;
    Object logoutbutton;
    Object logginOutPanel;
    Object suggestionPanel;
    Object rankno;
    Object ranknotitle;

    // The account panels' fields and messages.
    Field usernameselectTxt;
    Field usernameTxt;
    Field userpassTxt;
    Field userpass2Txt;
    platform::Ref<platform::ui::Text> errorTxt;
    Object errorWrong;
    Object errorConnectionSelect;
    Object errorTaken;
    Object errorMatch;
    Object errorComplete;
    Object errorConnectionCreate;
    Object errorNotLess;
    Object errorNotLess2;
    // The shop's buy buttons and its success and failure lines.
    Object buyButton;
    Object buyButtonRhino;
    Object buyButtonTime;
    Object errorText1;
    Object errorText2;

    // Suggestions: the text, and the line shown when the server refuses one.
    Field suggestionsTxt;
    Object suggestionRefused;

    platform::Ref<platform::ui::Image> itemBackgroudncolor;
    platform::Ref<platform::ui::Text> ScoreText2;
    platform::Ref<platform::ui::Text> diamondText;
    int storedScore = 0;
    int stroedJewel = 0;
    std::string newName;  // the stored account name as shown (tokens replaced)

    platform::Ref<platform::audio::AudioSource> clickSound;
    platform::Ref<platform::ui::Dropdown> countriesDropDown;

    // Where the links go; the scene sets them.
    std::string storePageAddress;      // the app's store page, also in the share text
    std::string publisherPageAddress;  // the publisher's page of the store
    std::string videoChannelAddress;
    std::string socialPageAddress;

    void start() override;
    void update() override;

    // The controls' operations.
    void backToMain();
    void gotomain();
    void createNewUser();
    void goToChooseMode();
    void cancel();
    void clearFieldss();
    void showHighScores();
    void logout();
    void showlogoutpanel();
    void loggedout();
    void logingout();
    void logingout2();
    void GetJsonData();
    void GetJsonDatalogged();
    void GetJsonData3();
    void stopMusic();
    void OnShareClicked();
    void openStore();
    void openYoutube();
    void openFacebook();
    void OnClickRateUs();
    void showSuggestionPanel();
    void sendSuggestion();
    void setTheColorsgrey();
    void setTheColorswhite();
    void reset();
    void closeAll();
    void fillCountries();

    // The page's shop, made on this page over the fields above by the page's
    // builder; it goes with the page. Null until given.
    using OwnedShop = std::unique_ptr<hub::Shop, void (*)(hub::Shop*)>;
    void giveShop(OwnedShop shop) { shop_ = std::move(shop); }
    hub::Shop* shop() { return shop_.get(); }

    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "mainPageScript"; }

private:
    platform::Task RequestWebService2();
    platform::Task RequestWebService2logged();
    platform::Task RequestWebService3();
    platform::Task sendSuggestionFile(std::string text);

    void click();
    void logOutHere();
    // "MyNews" emptied, and the news panel hidden when `hidePanel`.
    void forgetNews(bool hidePanel);
    // "MyNews" holds the news line; the news panel shows.
    void announce(const std::string& line);
    void open(const std::string& address);

    // Last: the shop reads the fields above and stops its tasks when it goes.
    OwnedShop shop_{nullptr, nullptr};
};

// What the share action sends before the store page's address.
inline constexpr std::string_view shareMessage = "Try this game, It is an interesting game";
inline constexpr std::string_view shareChooserTitle = "Share";
// The tint of a pressed item background.
inline constexpr float pressedGrey = 0.7737629f;

}  // namespace game::online
