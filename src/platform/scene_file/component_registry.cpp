/*
 * Keeps component names in two maps, one for factories that receive the settings at each build and
 * one for preparers that read them beforehand. Both add methods go through taken, so a name sits
 * in at most one map and find and findPreparer never both answer for it.
 */
#include "platform/scene_file/component_registry.h"

#include <algorithm>

#include "platform/core/log.h"

namespace platform::scene_file {

bool ComponentRegistry::add(std::string name, ComponentFactory factory) {
    // An empty std::function would throw when called, so it is refused here.
    if (name.empty() || !factory) {
        platform::log::error("component registry: a component needs a name and a factory");
        return false;
    }
    if (taken(name)) return false;
    factories_.emplace(std::move(name), std::move(factory));
    return true;
}

bool ComponentRegistry::addPrepared(std::string name, ComponentPreparer preparer) {
    if (name.empty() || !preparer) {
        platform::log::error("component registry: a component needs a name and a preparer");
        return false;
    }
    if (taken(name)) return false;
    preparers_.emplace(std::move(name), std::move(preparer));
    return true;
}

bool ComponentRegistry::taken(const std::string& name) const {
    if (!factories_.contains(name) && !preparers_.contains(name)) return false;
    platform::log::error("component registry: \"" + name + "\" is registered already");
    return true;
}

const ComponentPreparer* ComponentRegistry::findPreparer(std::string_view name) const {
    const auto it = preparers_.find(name);
    // Map nodes do not move on insertion, so the pointer stays valid while more components are
    // registered.
    return it == preparers_.end() ? nullptr : &it->second;
}

const ComponentFactory* ComponentRegistry::find(std::string_view name) const {
    const auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> all;
    all.reserve(factories_.size());
    for (const auto& [name, factory] : factories_) all.push_back(name);
    for (const auto& [name, preparer] : preparers_) all.push_back(name);
    // Each map is sorted, but their concatenation is not: A, C followed by B needs this step.
    std::sort(all.begin(), all.end());
    return all;
}

}  // namespace platform::scene_file
