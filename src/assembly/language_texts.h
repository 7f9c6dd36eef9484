#pragma once
// The game's text service in the player's language.
//
// The engine's TextTable (platform::ui::texts) is refilled at every scene
// change from the table game::online::I18n picks (the chosen "chossenLang", else
// the device's language, else English), so a language chosen on one screen
// shows from the next scene on. Each refill reads the tables once, whatever
// number of texts the scene then looks up. An identifier the language's table
// lacks shows its English entry, logged once per language, so a table that
// lags behind en.txt never puts a bare identifier on a button.

#include <set>
#include <string>

#include "online/i18n.h"
#include "platform/core/engine_module.h"

namespace platform {
class Resources;
namespace ui {
class TextTable;
}
}  // namespace platform

namespace game::assembly {

class LanguageTexts final : public platform::EngineModule {
public:
    LanguageTexts(platform::PrefsStore& store, const platform::Resources& resources, std::string deviceLanguage,
                  platform::ui::TextTable& texts);

    // Fills the text service from the language to show now.
    void refresh();
    game::online::I18n& i18n() { return i18n_; }

    // The scene's texts are resolved while the next scene builds: refill between the two.
    void sceneUnloaded(platform::Engine&, platform::Scene&) override { refresh(); }

private:
    game::online::I18n i18n_;
    const platform::Resources& resources_;
    platform::ui::TextTable& texts_;
    std::set<std::string> reportedGaps_;  // "code/id" already logged
};

}  // namespace game::assembly
