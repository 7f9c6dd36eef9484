#pragma once
// The events widgets raise (a click, a new value, a changed text) and the
// operations bound to them. A listener takes the event's arguments, or nothing,
// or one fixed argument of its own (a button bound to `setLevel(3)`).
//
// Listeners added or removed while the event is being raised take effect from
// the next time it is raised; one that throws is logged and the others still run.

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace platform::ui {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::size_t;

    ListenerId addListener(Listener listener) {
        const ListenerId id = ++lastId_;
        listeners_.push_back({id, std::move(listener)});
        return id;
    }
    // An operation without arguments, whatever the event carries.
    template <class F>
        requires(sizeof...(Args) > 0 && std::is_invocable_v<F>)
    ListenerId addListener(F operation) {
        return addListener(Listener([op = std::move(operation)](Args...) { op(); }));
    }
    // An operation with one argument fixed when it is bound.
    template <class A>
    ListenerId addListener(std::function<void(A)> operation, A argument) {
        return addListener(Listener([op = std::move(operation), arg = std::move(argument)](Args...) { op(arg); }));
    }

    bool removeListener(ListenerId id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->id == id) {
                listeners_.erase(it);
                return true;
            }
        }
        return false;
    }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void invoke(Args... args) const {
        const std::vector<Entry> snapshot = listeners_;  // listeners may change the list
        for (const Entry& entry : snapshot) {
            try {
                entry.listener(args...);
            } catch (const std::exception& e) {
                log::error(std::string("ui: a listener failed: ") + e.what());
            } catch (...) {
                log::error("ui: a listener failed");
            }
        }
    }

private:
    struct Entry {
        ListenerId id = 0;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    ListenerId lastId_ = 0;
};

}  // namespace platform::ui
