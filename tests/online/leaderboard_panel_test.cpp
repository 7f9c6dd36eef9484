// The leaderboard panel built from its screen file on the runner's engine,
// filled by the real runner-server (behind the recording proxy, which can
// rewrite a reply), and the country list with its flags.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board_rig.h"
#include "online/countries.h"
#include "platform/core/scene.h"
#include "platform/input/input_module.h"
#include "platform/render/render_module.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/resources/resources.h"
#include "platform/scene_file/operation_table.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_system.h"
#include "protocol/leaderboard.h"
#include "recording_proxy.h"
#include "server/storage/storage.h"
#include "support/logged_errors.h"
#include "support/server_process.h"
#include "support/test_database.h"

namespace boardtest {
namespace {

using game::online::HighscoreTable;
using platform::GameObject;
using protocol::LeaderboardRow;

// An account of the seeded board: its name, country and numbers.
struct Seeded {
    std::string name;
    std::string country;
    // The board orders by this number and shows it in "scoreText"; the score below goes to
    // "score2Text".
    int distance = 0;
    int score = 0;
};

// `count` accounts, the first the farthest; every seventh from Côte d'Ivoire.
std::vector<Seeded> crowd(int count) {
    std::vector<Seeded> made;
    for (int i = 0; i < count; ++i) {
        // Indexes 3, 10, 17 and so on get Côte d'Ivoire, the other even ones Germany and the other
        // odd ones Wales. The tests rely on row 3 for the accented name and on row 1 for Wales.
        const std::string country = i % 7 == 3 ? "Côte d'Ivoire" : (i % 2 == 0 ? "Germany" : "Wales");
        // Distance falls while score rises: of 150 accounts, runner0 has 600 and 0, runner149 has
        // 4 and 1490. A board ordered by score would therefore come out reversed, and a row's
        // index equals the number in its name.
        made.push_back({"runner" + std::to_string(i), country, 4 * (count - i), 10 * i});
    }
    return made;
}

// Compares with a tolerance because the colours come from divisions by 255. One step of such a
// channel is about 0.0039, far more than the 0.0001 allowed, so neighbouring shades still count as
// different.
bool near(platform::Color a, platform::Color b) {
    constexpr float within = 1e-4f;
    return std::abs(a.r - b.r) < within && std::abs(a.g - b.g) < within && std::abs(a.b - b.b) < within &&
           std::abs(a.a - b.a) < within;
}

// Throws instead of returning null, so a renamed or missing child fails the test with the child's
// name in the message.
platform::ui::Image& imageIn(const GameObject& row, std::string_view child) {
    platform::Transform* found = row.transform().find(child);
    auto* image = found != nullptr ? found->gameObject().getComponent<platform::ui::Image>() : nullptr;
    if (image == nullptr) throw std::runtime_error("no image " + std::string(child));
    return *image;
}

platform::ui::Text& textIn(const GameObject& row, std::string_view child) {
    platform::Transform* found = row.transform().find(child);
    auto* text = found != nullptr ? found->gameObject().getComponent<platform::ui::Text>() : nullptr;
    if (text == nullptr) throw std::runtime_error("no text " + std::string(child));
    return *text;
}

// A test calls startServer first, as the members are empty until then. It may then set preferences
// or replace replies, and showAndSettle comes last, because the panel fills itself when it is
// first shown.
class LeaderboardPanel : public ::testing::Test {
protected:
    // A server over `accounts` (imported straight into its database: the
    // hostile names below are ones its own creation route would refuse).
    void startServer(const std::vector<Seeded>& accounts) {
        database = std::make_unique<test_support::TestDatabase>("sqlite");
        {
            // The inner block closes this storage before the server process opens the same
            // database.
            const auto storage = server::storage::Storage::open(database->address());
            std::vector<server::storage::NewAccount> batch;
            for (std::size_t i = 0; i < accounts.size(); ++i) {
                server::storage::NewAccount account;
                account.name = accounts[i].name;
                account.country = accounts[i].country;
                account.passwordHash = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHQ$aGFzaGhhc2hoYXNo";
                // Each account is one second younger than the one before it, so creation order
                // agrees with the order of the list.
                account.createdAt = 1700000000 + static_cast<std::int64_t>(i);
                account.record[server::storage::Field::distance] = accounts[i].distance;
                account.record[server::storage::Field::score] = accounts[i].score;
                batch.push_back(std::move(account));
            }
            storage->importAccounts(batch);
        }
        server = std::make_unique<test_support::ServerProcess>(database->address());
        ASSERT_TRUE(server->running()) << server->log();
        proxy = std::make_unique<onlinetest::RecordingProxy>(server->port());
        // The rig gets the proxy's address, not the server's. That is what lets a test read the
        // requested paths, replace a reply or refuse a request.
        rig = std::make_unique<BoardRig>(proxy->baseAddress());
        rig->load();
    }

    // Shows the panel and waits for its replies.
    void showAndSettle() {
        rig->showBoard();
        ASSERT_TRUE(rig->settle());
    }

    // Replaces the body of the board replies from now on, whatever the server answered. Called
    // before the panel is shown it decides the first fill, called later it decides the next
    // refresh.
    void replyWith(const std::vector<LeaderboardRow>& rows) {
        const std::string text = protocol::writeLeaderboard(rows);
        // The text is captured by value because the proxy keeps the function after this call has
        // returned.
        proxy->rewriteReplies("userfetchdb.php", [text](const std::string&) { return text; });
    }

    // Runs an operation of the scene's table as a control (or the console's `call`) does.
    void call(std::string_view componentDotOperation) {
        platform::Scene& scene = *rig->engine.scenes().loaded().front();
        const platform::scene_file::OperationTable* table = platform::scene_file::operationsOf(scene);
        ASSERT_NE(table, nullptr);
        // The name has the form "Component.operation". It is checked against the scene's table
        // first, and only then is the component it names looked up in the scene.
        const auto action = platform::scene_file::checkAction(*table, componentDotOperation, std::nullopt);
        platform::Component& component = platform::scene_file::resolveComponent(*table, action.component, scene, "");
        action.operation->run(component, action.argument);
    }

    std::unique_ptr<test_support::TestDatabase> database;
    std::unique_ptr<test_support::ServerProcess> server;
    std::unique_ptr<onlinetest::RecordingProxy> proxy;
    std::unique_ptr<BoardRig> rig;
};

TEST_F(LeaderboardPanel, AFullServerFillsAHundredRowsInPlaceOrderWithLabelsMedalsAndFlags) {
    startServer(crowd(150));
    EXPECT_TRUE(rig->shown("loadingtext") == false);  // the panel itself is hidden until shown
    showAndSettle();
    const HighscoreTable& table = rig->table();
    // The server sends its first hundred of the 150.
    EXPECT_EQ(table.myCounter, 100);
    const std::vector<GameObject*> rows = rig->rows();
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(table.highscoreEntryTransformList.size(), 100u);
    // With the panel now active, this tells that the loading text itself was switched off; before,
    // a hidden parent was enough to make it false.
    EXPECT_FALSE(rig->shown("loadingtext"));
    EXPECT_FALSE(rig->shown("highscoreEntryTemplate"));

    struct Place {
        std::size_t index;
        const char* label;
    };
    // Only the first three places have endings of their own. From the fourth on the label is the
    // number with TH, also for 21 and 22.
    for (const Place& place : {Place{0, "1ST"}, Place{1, "2ND"}, Place{2, "3RD"}, Place{3, "4TH"}, Place{10, "11TH"},
                               Place{20, "21TH"}, Place{21, "22TH"}, Place{99, "100TH"}}) {
        const GameObject& row = *rows[place.index];
        EXPECT_EQ(BoardRig::cell(row, "posText"), place.label);
        EXPECT_EQ(BoardRig::cell(row, "nameText"), "runner" + std::to_string(place.index));
        // For the last place, index 99, this gives 4 * 51 = 204, and the score below it is 990.
        EXPECT_EQ(BoardRig::cell(row, "scoreText"), std::to_string(4 * (150 - place.index)));
        EXPECT_EQ(BoardRig::cell(row, "score2Text"), std::to_string(10 * place.index));
        const auto* rect = row.getComponent<platform::ui::RectTransform>();
        ASSERT_NE(rect, nullptr);
        // Rows hang down from the container's top: the first at 0, the second one row height
        // lower, and so on, with y negative downwards.
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -HighscoreTable::rowHeight * static_cast<float>(place.index));
        // The stripe behind places 1, 3, 5 ...
        EXPECT_EQ(row.transform().find("background")->gameObject().activeSelf(), place.index % 2 == 0);
    }
    // Gold, silver, bronze on all five texts, with the medals; from the fourth on, the template's colours and no medal.
    const platform::Color gold{1.0f, 215.0f / 255.0f, 0.0f, 1.0f};
    const platform::Color bronze{205.0f / 255.0f, 127.0f / 255.0f, 50.0f / 255.0f, 1.0f};
    for (const char* child : {"posText", "scoreText", "score2Text", "nameText", "countryText"}) {
        EXPECT_TRUE(near(textIn(*rows[0], child).color(), gold)) << child;
        EXPECT_TRUE(near(textIn(*rows[2], child).color(), bronze)) << child;
        // The cells' cream over the dark list, as the template gives it.
        EXPECT_TRUE(near(textIn(*rows[3], child).color(), {0xff / 255.0f, 0xfa / 255.0f, 0xf0 / 255.0f, 1.0f}))
            << child;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_NE(imageIn(*rows[i], "rankImage").sprite(), nullptr);
        // The medal sprites are told apart by a part of their name: row 0 needs "no1", row 1 "no2"
        // and row 2 "no3".
        EXPECT_NE(imageIn(*rows[i], "rankImage").sprite()->name().find("no" + std::to_string(i + 1)),
                  std::string::npos);
    }
    // Without a medal the image stays on the row but is fully transparent, so the check is on
    // alpha and not on a missing component.
    EXPECT_EQ(imageIn(*rows[3], "rankImage").color().a, 0.0f);
    // Côte d'Ivoire's flag by its exact name, and Wales's from Debian's set too.
    EXPECT_EQ(BoardRig::cell(*rows[3], "countryText"), "Côte d'Ivoire");
    ASSERT_NE(imageIn(*rows[3], "countryImage").sprite(), nullptr);
    EXPECT_EQ(imageIn(*rows[3], "countryImage").sprite()->name(), "countries/Côte d'Ivoire");
    EXPECT_TRUE(imageIn(*rows[3], "countryImage").enabled());
    ASSERT_NE(imageIn(*rows[1], "countryImage").sprite(), nullptr);
    EXPECT_EQ(imageIn(*rows[1], "countryImage").sprite()->name(), "countries/Wales");
    // The list is as long as its rows, so it scrolls over all of them.
    EXPECT_FLOAT_EQ(rig->object("highscoreEntryContainer").getComponent<platform::ui::RectTransform>()->sizeDelta.y,
                    100.0f * HighscoreTable::rowHeight);
}

TEST_F(LeaderboardPanel, RowsBeyondAHundredAreCountedButNotBuilt) {
    // The accounts don't matter here, since the reply is replaced. The real server stops at a
    // hundred rows, so only a replaced reply can show the limit in the table itself.
    startServer({});
    std::vector<LeaderboardRow> rows;
    for (int i = 0; i < 150; ++i) rows.push_back({"far" + std::to_string(i), std::to_string(1000 - i), "5", "Chad"});
    replyWith(rows);
    showAndSettle();
    // All 150 received rows are counted, but building stops after index 99, which is why the last
    // built row is "far99".
    EXPECT_EQ(rig->table().myCounter, 150);
    const std::vector<GameObject*> built = rig->rows();
    ASSERT_EQ(built.size(), 100u);
    EXPECT_EQ(BoardRig::cell(*built.back(), "nameText"), "far99");
}

TEST_F(LeaderboardPanel, AnEmptyBoardKeepsTheLoadingTextAndAGuestSeesNoRank) {
    startServer({});
    showAndSettle();
    EXPECT_EQ(rig->table().myCounter, 0);
    EXPECT_TRUE(rig->rows().empty());
    // The reply has arrived by now, as showAndSettle waited for it. With no row to show, the
    // loading text simply stays.
    EXPECT_TRUE(rig->shown("loadingtext"));
    EXPECT_EQ(rig->text("loadingtext").text(), "Loading the leaderboard...");
    // A guest: no rank title, no rank, and no rank request at all.
    EXPECT_FALSE(rig->shown("ranknotitle"));
    EXPECT_EQ(rig->text("rankno").text(), "");
    // The comparison is with the whole list of requests, so a rank request would make it fail even
    // if its answer were not shown.
    EXPECT_EQ(proxy->paths(), std::vector<std::string>{"userfetchdb.php"});
}

TEST_F(LeaderboardPanel, ASignedInPlayerSeesHisRankAsTheServerWordsIt) {
    startServer(crowd(12));
    // These preferences are set before the panel is shown, because its first showing decides
    // whether a rank is asked for.
    rig->store.setInt("alreadyLogged", 1);
    rig->store.setInt("asGuest", 0);
    rig->store.setString("userNamePref", "runner7");
    showAndSettle();
    EXPECT_TRUE(rig->shown("ranknotitle"));
    EXPECT_EQ(rig->text("ranknotitle").text(), "Your rank:");
    // Places count from 1: runner7 has index 7 in the crowd, behind seven farther runners, so he
    // is number 8.
    EXPECT_EQ(rig->text("rankno").text(), "8");
    EXPECT_EQ(rig->rows().size(), 12u);
    // An HTTP failure of the rank leaves it as it was, with the error banner.
    proxy->refuse("userrankdb.php", 1, 500);
    // The operation is run by name because showing the panel fills it only the first time.
    call("HighscoreTable.StartShowing2");
    ASSERT_TRUE(rig->settle());
    EXPECT_EQ(rig->text("rankno").text(), "8");
}

TEST_F(LeaderboardPanel, NumbersLoseTheirLeadingZerosAndANonNumericScoreEndsTheTable) {
    startServer({});
    // The fourth row is well formed on purpose: its absence shows that the bad "12a" ends the
    // table rather than being skipped.
    replyWith({{"ann", "007", "0042", "Peru"},
               {"bo", "+5", "-3", "Chad"},
               {"cy", "4", "12a", "Mali"},
               {"di", "3", "1", "Cuba"}});
    showAndSettle();
    const std::vector<GameObject*> rows = rig->rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(BoardRig::cell(*rows[0], "scoreText"), "7");
    EXPECT_EQ(BoardRig::cell(*rows[0], "score2Text"), "42");
    EXPECT_EQ(BoardRig::cell(*rows[1], "scoreText"), "5");
    EXPECT_EQ(BoardRig::cell(*rows[1], "score2Text"), "-3");
    // The third row was counted before it ended the table; nothing of it was built.
    EXPECT_EQ(rig->table().myCounter, 3);
    // Two rows were built before the table ended, and that is enough for the loading text to go.
    EXPECT_FALSE(rig->shown("loadingtext"));
}

TEST_F(LeaderboardPanel, TheRefreshButtonRemovesTheRowsAtOnceAndRebuildsFromTheNextReply) {
    startServer(crowd(5));
    showAndSettle();
    ASSERT_EQ(rig->rows().size(), 5u);
    // Set after the first fill, so the five old rows come from the server and the two new ones can
    // come only from the refresh.
    replyWith({{"new1", "90", "1", "Fiji"}, {"new2", "80", "2", "Oman"}});
    // Pressed like a player: down and up on the refresh button.
    const platform::render::ScreenRect button = platform::ui::screenRectOf(rig->object("deleteAllTransforms"));
    const platform::Vec2 middle{button.x + button.w / 2.0f, button.y + button.h / 2.0f};
    auto& pointer = rig->runner.modules().input().pointer();
    pointer.press(middle);
    // Press and release get a frame each, so that the interface sees the button go down and then
    // up, which makes a click.
    rig->frames(1);
    pointer.release(middle);
    rig->frames(1);
    // Checked before settling, to show that the rows go with the click itself and don't wait for
    // the new reply.
    EXPECT_TRUE(rig->rows().empty());
    EXPECT_TRUE(rig->shown("loadingtext"));
    ASSERT_TRUE(rig->settle());
    const std::vector<GameObject*> rows = rig->rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(BoardRig::cell(*rows[0], "nameText"), "new1");
    EXPECT_EQ(BoardRig::cell(*rows[0], "posText"), "1ST");
    // The count starts again with each refresh: it is 2 here, not 5 + 2.
    EXPECT_EQ(rig->table().myCounter, 2);
    // Once freed, the container holds the template and the new rows only.
    EXPECT_EQ(rig->object("highscoreEntryContainer").transform().childCount(), 3u);
}

TEST_F(LeaderboardPanel, ReceivedTextsAreShownAsTextWithoutControlsOrDirectionOverrides) {
    const std::string longName(64, 'W');
    startServer({{"\u202Eevil\u202C", "Atlantis", 90, 1},
                 {"bell\a\x1b[2Jname", "../../../etc/passwd", 80, 1},
                 {"two\nlines\u2028", "Côte d'Ivoire\u200F", 70, 1},
                 {"{price} <b>x</b> %s", "Wales", 60, 1},
                 {longName, "Saint Helena, Ascension and Tristan da Cunha", 50, 1}});
    showAndSettle();
    const std::vector<GameObject*> rows = rig->rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(BoardRig::cell(*rows[0], "nameText"), "evil");
    // Only the control characters are dropped. The printable rest of the escape sequence, "[2J",
    // stays in the name as plain text.
    EXPECT_EQ(BoardRig::cell(*rows[1], "nameText"), "bell[2Jname");
    EXPECT_EQ(BoardRig::cell(*rows[2], "nameText"), "twolines");
    // Braces, tags and percent signs come through unchanged, so a name is neither formatted nor
    // read as markup.
    EXPECT_EQ(BoardRig::cell(*rows[3], "nameText"), "{price} <b>x</b> %s");
    // The 64 letters are cut so that the ellipsis fits in too: nameCellLength - 1 letters and one
    // mark fill the cell exactly.
    EXPECT_EQ(BoardRig::cell(*rows[4], "nameText"), std::string(HighscoreTable::nameCellLength - 1, 'W') + "\u2026");
    // A country not in the list shows no flag and never becomes a path.
    EXPECT_EQ(imageIn(*rows[0], "countryImage").sprite(), nullptr);
    // The image is disabled as well as left without a sprite.
    EXPECT_FALSE(imageIn(*rows[0], "countryImage").enabled());
    EXPECT_EQ(imageIn(*rows[1], "countryImage").sprite(), nullptr);
    EXPECT_EQ(BoardRig::cell(*rows[1], "countryText"), "../../../etc/passwd");
    // A mark hidden in a name is not that name: no flag either.
    EXPECT_EQ(imageIn(*rows[2], "countryImage").sprite(), nullptr);
    EXPECT_NE(imageIn(*rows[4], "countryImage").sprite(), nullptr);
    // Broken UTF-8 from the wire shows replacement marks.
    replyWith({{std::string("ab\xff\xfe") + "c", "1", "1", "Chad"}});
    // Clears the rows and asks for the board again, so the replaced reply is the one shown next.
    call("HighscoreTable.deleteAllTransforms");
    ASSERT_TRUE(rig->settle());
    ASSERT_EQ(rig->rows().size(), 1u);
    // Each of the two invalid bytes becomes a mark of its own, and the valid letters around them
    // are kept.
    EXPECT_EQ(BoardRig::cell(*rig->rows()[0], "nameText"), "ab\uFFFD\uFFFDc");
}

TEST_F(LeaderboardPanel, TheRowsScrollByDraggingAndByTheWheelAndOnlyThoseInViewAreDrawnOrPressed) {
    startServer(crowd(100));
    showAndSettle();
    auto& view = *rig->object("highscoreList").getComponent<platform::ui::ScrollView>();
    const platform::render::ScreenRect window = platform::ui::screenRectOf(rig->object("highscoreList"));
    // The travel is the part of the rows that doesn't fit: the height of all hundred less the
    // height of the window.
    EXPECT_FLOAT_EQ(view.travel(), 100.0f * HighscoreTable::rowHeight - window.h);
    EXPECT_FLOAT_EQ(view.normalizedPosition(), 0.0f);
    // Measures anew at each call, because the row's place on the screen changes with every scroll
    // below.
    const auto firstRowTop = [&] { return platform::ui::screenRectOf(*rig->rows()[0]).y; };
    const float top = firstRowTop();
    EXPECT_FLOAT_EQ(top, window.y);

    // Drag the list up by 400 reference pixels: the rows follow the finger.
    auto& pointer = rig->runner.modules().input().pointer();
    // Starts 40 pixels above the window's lower edge, which leaves room to drag upwards.
    const platform::Vec2 from{window.x + window.w / 2.0f, window.y + window.h - 40.0f};
    pointer.press(from);
    rig->frames(1);
    // The drag goes in four steps of 100 with a frame after each, so the list follows a moving
    // pointer and not a single jump.
    for (int step = 1; step <= 4; ++step) {
        pointer.moveTo({from.x, from.y - 100.0f * static_cast<float>(step)});
        rig->frames(1);
    }
    pointer.release({from.x, from.y - 400.0f});
    rig->frames(1);
    // Screen y grows downwards, so dragging up by 400 makes the row's y smaller by 400.
    EXPECT_NEAR(firstRowTop(), top - 400.0f, 0.5f);

    // Three notches towards the player show later rows; the wheel away goes back.
    pointer.moveTo(from);
    rig->runner.modules().ui().turnWheel(-3.0f);
    rig->frames(1);
    EXPECT_NEAR(firstRowTop(), top - 400.0f - 3.0f * view.wheelStep, 0.5f);
    // Forty notches are more than the way back, so this also shows that scrolling stops at the top
    // instead of running past it.
    rig->runner.modules().ui().turnWheel(40.0f);
    rig->frames(1);
    EXPECT_FLOAT_EQ(view.normalizedPosition(), 0.0f);
    EXPECT_NEAR(firstRowTop(), top, 0.5f);

    // Only the rows inside the window are drawn, each cut to it.
    std::size_t drawnRows = 0;
    // Each row has one "posText", so counting these graphics counts the drawn rows.
    for (const auto& drawn : rig->runner.modules().ui().collectGraphics()) {
        if (drawn.graphic->gameObject().name() != "posText") continue;
        ASSERT_TRUE(drawn.clip.has_value());
        ++drawnRows;
    }
    // The window's height need not be a whole number of rows. If it were 500 with rows of 40, 12.5
    // rows would fit, and 12 or 13 drawn rows would pass: a row cut by the edge may count.
    EXPECT_LE(drawnRows, static_cast<std::size_t>(window.h / HighscoreTable::rowHeight) + 1);
    EXPECT_GE(drawnRows, static_cast<std::size_t>(window.h / HighscoreTable::rowHeight));
    // A press below the window lands on the card, not on a row scrolled out of view.
    const auto hit = rig->runner.modules().ui().raycast({window.x + 100.0f, window.bottom() + 20.0f});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->graphic->gameObject().name(), "boardCard");
}

TEST_F(LeaderboardPanel, TheCountryListHasEveryNameInOrderWithItsFlagAndScrolls) {
    // The country list needs no accounts. The server is started because startServer also makes the
    // rig that holds the dropdown.
    startServer({});
    platform::ui::Dropdown& list = rig->countries();
    ASSERT_EQ(list.options().size(), game::online::countryCount);
    EXPECT_EQ(list.value(), 0);
    EXPECT_EQ(list.shownText(), "Afghanistan");
    EXPECT_TRUE(list.isFocused());
    EXPECT_EQ(list.options().back().text, "Zimbabwe");
    for (const auto& option : list.options()) EXPECT_NE(option.image, nullptr) << option.text;
    EXPECT_EQ(rig->object("countryCaption").getComponent<platform::ui::Text>()->text(), "Afghanistan");
    EXPECT_NE(rig->object("countryFlag").getComponent<platform::ui::Image>()->sprite(), nullptr);

    // Opened by a press and scrolled by dragging and by the wheel.
    const platform::render::ScreenRect box = platform::ui::screenRectOf(rig->object("countriesDropDown"));
    auto& pointer = rig->runner.modules().input().pointer();
    const platform::Vec2 middle{box.x + box.w / 2.0f, box.y + box.h / 2.0f};
    pointer.press(middle);
    rig->frames(1);
    pointer.release(middle);
    rig->frames(1);
    ASSERT_TRUE(list.isExpanded());
    const platform::render::ScreenRect open = list.listRect();
    const platform::Vec2 low{open.x + open.w / 2.0f, open.bottom() - 10.0f};
    pointer.press(low);
    rig->frames(1);
    // Dragging up by three item heights moves the list on by three items, so item 3 is then the
    // first shown.
    pointer.moveTo({low.x, low.y - 3.0f * list.itemHeight});
    rig->frames(1);
    pointer.release({low.x, low.y - 3.0f * list.itemHeight});
    rig->frames(1);
    EXPECT_EQ(list.firstShownItem(), 3);
    rig->runner.modules().ui().turnWheel(-10.0f);
    rig->frames(1);
    // Here a notch of the wheel is one item: 3 from the drag plus 10 notches gives 13. The rows of
    // the board move by wheelStep pixels instead.
    EXPECT_EQ(list.firstShownItem(), 13);
    EXPECT_TRUE(list.isExpanded());
    EXPECT_EQ(list.value(), 0);  // scrolling chose nothing
}

// The pixel at a point of the reference screen of the scene drawn now (the rig draws 1920x1080, one to one).
std::uint32_t pixelAt(BoardRig& rig, float x, float y) {
    // Draws before capturing, so the picture shows the scene as it is now and not as the last
    // frame left it.
    rig.runner.modules().render().drawFrame();
    const platform::render::SurfacePtr picture = rig.runner.modules().renderer()->capture();
    if (!picture) throw std::runtime_error("no picture");
    // The pitch is the length of a picture row in bytes and can be more than the visible pixels
    // take, so the row is found in bytes and the column in 32-bit pixels. With a pitch of 7680,
    // the point (300, 12) lies 12 * 7680 + 300 * 4 = 93360 bytes in.
    const auto* row = static_cast<const std::uint8_t*>(picture->pixels) + static_cast<int>(y) * picture->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[static_cast<int>(x)];
}

// The board drawn as a player sees it (saved for review under
// test-output/online/leaderboard.png): rows below the list's window leave the
// card as it was, and the rows in it are drawn.
TEST(LeaderboardPicture, RowsOutsideTheListsWindowLeaveTheCardUntouched) {
    // This test starts no server: it makes its rows by calling the table directly, so the picture
    // doesn't depend on a reply.
    BoardRig rig("http://127.0.0.1:9", game::assembly::PictureSize{1920, 1080});
    rig.load();
    rig.showBoard();
    rig.frames(2);
    const platform::render::ScreenRect window = platform::ui::screenRectOf(rig.object("highscoreList"));
    const float belowX = window.x + 300.0f;
    const float belowY = window.bottom() + 12.0f;
    // Both pixels are taken while the list is still empty. The first lies 12 pixels below the
    // window, where a hundred rows would run over the card if they weren't cut; the second lies
    // inside the first row's place.
    const std::uint32_t cardBefore = pixelAt(rig, belowX, belowY);
    const std::uint32_t listBefore = pixelAt(rig, belowX, window.y + 10.0f);

    std::vector<LeaderboardRow> rows;
    const auto& names = game::online::countryNames();
    // Distances fall from 4000 to 3109 and scores rise from 700 to 997. The country index starts
    // at 54, Côte d'Ivoire, and goes on by 29 each time, wrapped at the end of the list, so the
    // picture shows varied flags.
    for (int i = 0; i < 100; ++i)
        rows.push_back({"runner " + std::to_string(i), std::to_string(4000 - 9 * i), std::to_string(700 + 3 * i),
                        std::string(names[static_cast<std::size_t>(i * 29 + 54) % names.size()])});
    game::online::HighscoreTable& table = rig.table();
    for (const LeaderboardRow& row : rows)
        ASSERT_TRUE(table.CreateHighscoreEntryTransform(row, rig.object("highscoreEntryContainer"),
                                                        table.highscoreEntryTransformList));
    // The rows were made by hand, so the rest of a filled panel is set by hand too: no loading
    // text, but a rank title and a rank.
    rig.object("loadingtext").setActive(false);
    rig.store.setInt("alreadyLogged", 1);
    rig.object("ranknotitle").setActive(true);
    rig.text("rankno").setText("You are number 8 of 150");
    rig.frames(2);
    // Exact equality is right here, because the same card is drawn at this spot in both frames; a
    // row reaching it would change the value.
    EXPECT_EQ(pixelAt(rig, belowX, belowY), cardBefore);
    EXPECT_NE(pixelAt(rig, belowX, window.y + 10.0f), listBefore);  // the first row's stripe

    const std::filesystem::path folder = std::filesystem::path(RUNNER_BINARY_DIR) / "test-output" / "online";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(rig.runner.modules().render().saveScreenshot(folder / "leaderboard.png"));
    // The board is hidden so that the second picture shows the opened country list.
    rig.object("highScoreBoard").setActive(false);
    rig.countries().show();
    rig.frames(2);
    EXPECT_TRUE(rig.runner.modules().render().saveScreenshot(folder / "countries.png"));
}

TEST(Countries, EveryNameFindsItsFlagOnlyThroughTheTable) {
    const auto& names = game::online::countryNames();
    std::set<std::string_view> distinct(names.begin(), names.end());
    // A repeated name would make the set smaller than the list, and would also leave the flag
    // table short of countryCount.
    EXPECT_EQ(distinct.size(), names.size());
    EXPECT_EQ(names[0], "Afghanistan");
    EXPECT_EQ(names[54], "Côte d'Ivoire");
    const std::map<std::string, std::filesystem::path, std::less<>> table = game::online::flagTable();
    EXPECT_EQ(table.size(), game::online::countryCount);
    const std::filesystem::path assets = std::filesystem::path(RUNNER_SOURCE_DIR) / "assets";
    // A file in the table is either an absolute path or one below the assets folder, such as
    // England's "sprites/countries/england.svg".
    for (const auto& [name, file] : table)
        EXPECT_TRUE(std::filesystem::is_regular_file(file.is_absolute() ? file : assets / file)) << name;
    EXPECT_EQ(game::online::flagFile("Côte d'Ivoire")->filename(), "ci.svg");
    EXPECT_EQ(game::online::flagFile("England")->generic_string(), "sprites/countries/england.svg");
    // The match is exact: another case, a missing accent, a trailing space, a file's stem such as
    // "ci" and a relative path all find nothing.
    for (const char* foreign : {"Atlantis", "cote d'ivoire", "", "../sprites/ranks/no1", "ci", "Germany "})
        EXPECT_FALSE(game::online::flagFile(foreign).has_value()) << foreign;

    // The resource path of the same name goes through the same table.
    platform::Resources resources(assets);
    resources.mapTable("countries/", table);
    EXPECT_EQ(resources.resolve("countries/Côte d'Ivoire"), game::online::flagFile("Côte d'Ivoire"));
    // What follows the prefix is looked up as a name in the table and not joined to a folder, so
    // steps upwards lead nowhere.
    EXPECT_FALSE(resources.resolve("countries/../../etc/passwd").has_value());
}

TEST(HighscoreCells, PlaceLabelsAndReceivedTextsAsTheCellsShowThem) {
    struct Label {
        std::size_t index;
        const char* shown;
    };
    // The index counts from 0, so index 10 is the eleventh place.
    for (const Label& label : {Label{0, "1ST"}, Label{1, "2ND"}, Label{2, "3RD"}, Label{3, "4TH"}, Label{10, "11TH"},
                               Label{11, "12TH"}, Label{20, "21TH"}, Label{21, "22TH"}, Label{22, "23TH"}})
        EXPECT_EQ(game::online::placeLabel(label.index), label.shown);

    struct Cell {
        std::string received;
        // Room is counted in characters, not bytes: five "é" with room for 3 become two and an
        // ellipsis, though each "é" takes two bytes.
        std::size_t room;
        std::string shown;
    };
    // Direction marks, tabs, line ends, two-byte control characters and a byte order mark vanish,
    // while Arabic letters stay. A text that fits exactly, like "abcd" in 4, is left whole;
    // "abcdef" keeps three letters and gets the ellipsis as its fourth character. The byte order
    // mark is a literal of its own because the "b" of "bom" would otherwise be read as part of the
    // hex escape.
    const std::vector<Cell> cells = {
        {"plain", 10, "plain"},
        {"\u202Dleft\u202C\u2066iso\u2069", 20, "leftiso"},
        {"tab\there\r\n", 20, "tabhere"},
        {"\xc2\x85next\xc2\x9f", 20, "next"},
        {"\xEF\xBB\xBF"
         "bom",
         20, "bom"},
        {"ناصر", 20, "ناصر"},
        {"abcdef", 4, "abc\u2026"},
        {"abcd", 4, "abcd"},
        {"ééééé", 3, "éé\u2026"},
        {"\xff", 5, "\uFFFD"},
        {"", 5, ""},
    };
    for (const Cell& cell : cells)
        EXPECT_EQ(game::online::cellText(cell.received, cell.room), cell.shown) << cell.received;
}

}  // namespace
}  // namespace boardtest
