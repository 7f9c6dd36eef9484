#pragma once
// The screen files one engine has read: each file is read, checked and
// trial-built once, and every later build of its screen uses the same loaded
// description. The assembled engine owns it (an engine service, made and dropped
// with the engine), like the level cache, so an engine never builds from what
// another engine read from another assets folder.
//
// A loaded screen holds no engine state of its own: its pictures, texts and
// actions are looked up again through each build's context.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene_file/component_registry.h"
#include "platform/scene_file/screen_file.h"
#include "platform/scene_file/text_styles.h"

namespace scenes {

class ScreenLibrary {
public:
    // The screens of the assets folder `assets` ("scenes/run/panels.json" below it),
    // with the text styles of its ui/styles.json.
    explicit ScreenLibrary(std::filesystem::path assets);
    ScreenLibrary(const ScreenLibrary&) = delete;
    ScreenLibrary& operator=(const ScreenLibrary&) = delete;

    // The text styles, or null when the styles file is faulty (logged once).
    const platform::scene_file::TextStyles* styles();
    // The screen of `file`, read on first use with `context`; null when the file
    // is faulty (logged with file, line and object path, once per file).
    std::shared_ptr<const platform::scene_file::LoadedScreen> screen(
        std::string_view file, const platform::scene_file::BuildContext& context);

    const std::filesystem::path& assets() const { return assets_; }
    // How many files were read (each once, faulty ones included).
    int reads() const { return static_cast<int>(screens_.size()); }
    // Whether `file` was read (a faulty one too): a tool learns which files the scenes use.
    bool hasRead(std::string_view file) const { return screens_.contains(file); }

private:
    std::filesystem::path assets_;
    platform::scene_file::ComponentRegistry registry_;
    std::optional<platform::scene_file::TextStyles> styles_;
    bool stylesRead_ = false;
    // A faulty file stays here as null, so it is reported once.
    std::map<std::string, std::shared_ptr<const platform::scene_file::LoadedScreen>, std::less<>> screens_;
};

}  // namespace scenes
