#pragma once
// Handles to scene objects and components.
//
// A Ref<T> is a small value (slot index + generation) into the table of live
// objects. When the object it names is destroyed, the slot's generation moves
// on and every Ref to it reads as empty: get() returns nullptr, bool is false.
// A missing reference is therefore a branch the game can take, never a dangling
// pointer. operator-> on an empty Ref throws EmptyRef, which the engine catches
// around every component callback and logs, so one bad reference costs one
// callback, not the game.
//
// The table is process-wide and belongs to the main thread, like every scene object.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace platform {

// Thrown by Ref::operator-> and operator* when the handle reads as empty.
class EmptyRef : public std::logic_error {
public:
    EmptyRef() : std::logic_error("empty reference: the object is missing or was destroyed") {}
};

class Referable;

namespace detail {

class HandleTable {
public:
    struct Id {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;  // 0 never names a live slot
    };

    Id acquire(Referable* target);
    void release(Id id);
    Referable* lookup(Id id) const {
        if (id.index < slots_.size() && slots_[id.index].generation == id.generation) return slots_[id.index].target;
        return nullptr;
    }
    std::size_t liveCount() const { return live_; }

private:
    struct Slot {
        Referable* target = nullptr;
        std::uint32_t generation = 1;
        std::uint32_t nextFree = 0;
    };
    std::vector<Slot> slots_;
    std::uint32_t freeHead_ = UINT32_MAX;
    std::size_t live_ = 0;
};

inline HandleTable& handleTable() {
    static HandleTable* table = new HandleTable();  // never freed: handles may be read during exit
    return *table;
}

}  // namespace detail

// Base of everything a Ref can name (GameObject, Component). Not copyable: an
// object has one identity.
class Referable {
public:
    Referable(const Referable&) = delete;
    Referable& operator=(const Referable&) = delete;

protected:
    Referable() : handleId_(detail::handleTable().acquire(this)) {}
    ~Referable() { detail::handleTable().release(handleId_); }

private:
    template <class>
    friend class Ref;
    detail::HandleTable::Id handleId_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: a null Ref converts like a null pointer
    Ref(T& target) : id_(static_cast<const Referable&>(target).handleId_) {}  // NOLINT: implicit by design
    Ref(T* target) {                                                            // NOLINT
        if (target != nullptr) id_ = static_cast<const Referable&>(*target).handleId_;
    }
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT

    // The object, or nullptr once it is destroyed (or when the Ref was never set).
    T* get() const {
        Referable* r = detail::handleTable().lookup(id_);
        return r != nullptr ? static_cast<T*>(r) : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* t = get();
        if (t == nullptr) throw EmptyRef();
        return t;
    }
    T& operator*() const { return *operator->(); }

    void reset() { id_ = {}; }

    // The same object viewed as U when it is one (a component of a derived class), else empty.
    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    detail::HandleTable::Id id_{};
};

}  // namespace platform
