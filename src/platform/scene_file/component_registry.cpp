#include "platform/scene_file/component_registry.h"

#include "platform/core/log.h"

namespace platform::scene_file {

bool ComponentRegistry::add(std::string name, ComponentFactory factory) {
    if (name.empty() || !factory) {
        platform::log::error("component registry: a component needs a name and a factory");
        return false;
    }
    if (factories_.contains(name)) {
        platform::log::error("component registry: \"" + name + "\" is registered already");
        return false;
    }
    factories_.emplace(std::move(name), std::move(factory));
    return true;
}

const ComponentFactory* ComponentRegistry::find(std::string_view name) const {
    const auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> all;
    all.reserve(factories_.size());
    for (const auto& [name, factory] : factories_) all.push_back(name);
    return all;
}

}  // namespace platform::scene_file
