// The slot of a class's one instance ("the loader", "the scene", "the game"): every layer holds
// its single instances in one of these and clears them all in its boot function.
#pragma once

#include <memory>

namespace Morv {

template <class T>
class TheOne {
public:
    // From a constructor: this object is the one from now on. Nothing owns it yet (a shared_ptr
    // cannot be had while it is being built), so the slot only points at it; shared() hands out
    // its owner's reference once it has one.
    void claim(T* object) noexcept { current = object; }

    // From the destructor: an object that is going away is no longer the one.
    void release(const T* object) noexcept {
        if (current == object) current = nullptr;
    }

    // The slot keeps this object alive as the one until another replaces it or the layer boots.
    void keep(std::shared_ptr<T> object) noexcept {
        current = object.get();
        kept = std::move(object);
    }
    TheOne& operator=(std::shared_ptr<T> object) noexcept {
        keep(std::move(object));
        return *this;
    }
    TheOne& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }

    T* get() const noexcept { return current; }
    T* operator->() const noexcept { return current; }
    T& operator*() const noexcept { return *current; }
    explicit operator bool() const noexcept { return current != nullptr; }

    // The one instance as a shared reference: the kept one, or the claimed one's owner's (a kept
    // object that was replaced by a claim stays alive until the next keep or reset); null
    // while there is none, or while the claimed one is still being built.
    std::shared_ptr<T> shared() const {
        if (current == nullptr) return nullptr;
        if (kept.get() == current) return kept;
        if constexpr (requires { current->weak_from_this(); }) {
            return std::static_pointer_cast<T>(current->weak_from_this().lock());
        } else {
            return nullptr;
        }
    }

    void reset() noexcept {
        current = nullptr;
        kept.reset();
    }

private:
    T* current = nullptr;
    std::shared_ptr<T> kept;
};

}  // namespace Morv
