#pragma once
// The hub's own component, on the hub scene's object "hubCamera": the totals,
// the news button, the start control, the purchase panels of worlds, runners
// and the two extras, the shop (a hub::Shop of its own, shop.h), the music
// switch, rating and the way back to the main page. What the player chose reaches it through the store: the swipe
// selectors (swipe_selectors.h) write "selectedworld" and "selectedCharacter"
// and the start handlers read them.
//
// Every unlock is paid in points of the live namespace ("asGuest"), read again
// by each operation. A signed-in account uploads its whole record after each
// unlock (sendTextToFile2); the unlock is stored on the device first, so a
// failed upload loses nothing.

#include <string>
#include <string_view>

#include "hub/shop.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/task.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progress/namespaced_keys.h"

namespace platform {
class PrefsStore;
}

namespace game::hub {

class repeatingBGStart final : public platform::Component {
public:
    // The price of each extra power-up, in points.
    static constexpr int extraPrice = 3000;

    // Totals and the account's name.
    platform::Ref<platform::ui::Text> ScoreText, ScoreText2, DistanceText, diamondText, userNameText;
    // The news line and its button.
    platform::Ref<platform::ui::Text> newsTxt;
    platform::Ref<platform::GameObject> newsBtn;
    // The shop's panel, its three buy buttons and its success (errorText1)
    // and failure (errorText2) lines; the hub's shop drives them.
    platform::Ref<platform::GameObject> shopPanel, buyButton, buyButtonRhino, buyButtonTime, errorText1, errorText2;

    platform::Ref<platform::audio::AudioSource> clickSound;
    // The music: the audio source on this component's own object, taken when
    // the music button is pressed.
    platform::Ref<platform::audio::AudioSource> theCameraMusic;
    platform::Ref<platform::ui::Image> musicButton;
    platform::render::SpriteRef musicOn, noMusic;

    // The tiles of worlds 1 to 4 and their pictures once unlocked.
    platform::Ref<platform::ui::Image> beachButton, caveButton, pharaohButton, IceButton;
    platform::render::SpriteRef beachUnlocked, caveUnlocked, pharaohUnlocked, IceUnlocked;
    // The extras' buttons and their pictures once unlocked.
    platform::Ref<platform::ui::Image> magnetButton, superButton;
    platform::render::SpriteRef magnetUnlocked, superUnlocked;

    // The runner panel.
    platform::Ref<platform::GameObject> buypanel1, buySentence1, sorrySentence1;
    platform::Ref<platform::ui::Text> buyText;
    // The world panel.
    platform::Ref<platform::GameObject> buypanel2, buySentence2, sorrySentence2, sorrySentence400, sorrySentence600;
    platform::Ref<platform::ui::Text> buyText2;
    // The extras' panel.
    platform::Ref<platform::GameObject> extraPanel, extrabuySentence, extrasorrySentence;
    platform::Ref<platform::ui::Text> buyTextExtra;

    // The price texts' highlight, in HTML notation.
    std::string htmlValue = "#09B700";

    // State: all false each time the hub is entered.
    bool musicINdicator = false;
    bool goToTheForst = false, goToTheBeach = false, goToTheCave = false, goToThePharaoh = false, goToTheIce = false;
    bool buyCHaracter1 = false, buyCHaracter2 = false, buyCHaracter3 = false;
    bool magnetClicked = false, superClicked = false;
    bool diamondsClicked = false, rhinoClicked = false, slowClicked = false;
    int storedScore = 0, storedDistance = 0, stroedJewel = 0;
    std::string newName;

    void start() override;
    void update() override;

    // The start control calls all five; only the selected world's acts.
    void goToForst();
    void goToBeach();
    void goToCave();
    void goToPharaoh();
    void goToIce();

    // The panels.
    void showBuyPanel(int cost);
    void showBuyPanel2(int cost);
    // The runner strip's offer: each acts only while its runner (1, 2, 3) is chosen.
    void showBuyPanel3(int cost);
    void showBuyPanel4(int cost);
    void showBuyPanel5(int cost);

    void buyworld1();
    void buyCharacter1();
    void openExtraMagnetPanel();
    void openExtraSuperPanel();
    void unlockMagnet();
    void cancelButton();

    // The shop's openers: which of its three items the player looks at.
    void openBuyDiamonds();
    void openBuyRhino();
    void openBuySlow();

    void stopMusic();
    void OnClickRateUs();
    void backToSTart();
    // Uploads the account's whole record (the hub's own operations start the
    // same task after an unlock).
    void writeTotheFile();

    // The shop: its operations reach it as "repeatingBGStart.showShop", ...
    Shop& shop() { return shop_; }

    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "repeatingBGStart"; }

private:
    platform::Task sendTextToFile2();
    platform::PrefsStore* storeFor(const char* what) const;
    void startHandler(int world);
    bool& worldFlag(int world);
    bool& runnerFlag(int runner);
    const platform::Ref<platform::ui::Image>& worldButton(int world) const;
    const platform::render::SpriteRef& worldUnlockedPicture(int world) const;
    void offerRunner(int runner, int cost);
    void openExtraPanel(progress::Quantity extra, bool& clicked);
    void buyWorld(int world);
    void showTotals();
    void uploadAfterUnlock();
    void click();

    // After the fields it reads through references.
    Shop shop_{*this,
               ShopScene::hub,
               {shopPanel, buyButton, buyButtonRhino, buyButtonTime, errorText1, errorText2, clickSound}};
};

}  // namespace game::hub
