#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <typeindex>
#include <vector>

namespace plonkaro {

class Receiver;

namespace detail {

// What a Receiver needs from a signal it is bound to: a way to drop all of
// its bindings when it dies first.
class SignalCore {
public:
    virtual ~SignalCore() = default;
    virtual void unbindAll(const Receiver* receiver) = 0;
};

} // namespace detail

// Base class of every object whose member functions are bound to signals.
// It remembers the signals it is bound to and unbinds itself from all of them
// when it is destroyed, so a binding can never outlive its object.
class Receiver {
public:
    Receiver() = default;
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;
    virtual ~Receiver() {
        for (auto& weak : boundTo_) {
            if (auto core = weak.lock()) core->unbindAll(this);
        }
    }

private:
    template <class...>
    friend class Signal;
    void noteBoundTo(const std::shared_ptr<detail::SignalCore>& core) {
        for (auto& weak : boundTo_) {
            if (weak.lock() == core) return;
        }
        std::erase_if(boundTo_, [](const auto& weak) { return weak.expired(); });
        boundTo_.push_back(core);
    }
    std::vector<std::weak_ptr<detail::SignalCore>> boundTo_;
};

// An event with handlers bound by identity: an object and one of its member
// functions. Binding the same pair twice keeps one entry, handlers run in the
// order bound, and a handler may unbind itself or others while the signal is
// being dispatched. Handlers bound during a dispatch first run on the next one.
template <class... Args>
class Signal {
    // Large enough for a pointer to a member function of any class without
    // virtual inheritance (two words on the Itanium and Microsoft ABIs).
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    using Thunk = void (*)(Receiver*, const MethodBytes&, Args...);

    struct Entry {
        Receiver* receiver;
        std::type_index type;
        MethodBytes method;
        Thunk thunk;
        bool removed = false;
    };

    class Core final : public detail::SignalCore {
    public:
        void unbindAll(const Receiver* receiver) override {
            for (auto& e : entries) {
                if (e.receiver == receiver) e.removed = true;
            }
            compact();
        }
        void compact() {
            if (dispatchDepth == 0) std::erase_if(entries, [](const Entry& e) { return e.removed; });
        }
        std::vector<Entry> entries;
        int dispatchDepth = 0;
    };

public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    template <class T>
    void bind(T* object, void (T::*method)(Args...)) {
        static_assert(std::is_base_of_v<Receiver, T>, "bound objects derive from Receiver");
        static_assert(sizeof(method) <= sizeof(MethodBytes));
        Entry entry{object, std::type_index(typeid(T)), bytesOf(method), &call<T>};
        if (!core_) core_ = std::make_shared<Core>();
        for (const auto& e : core_->entries) {
            if (!e.removed && same(e, entry)) return;
        }
        core_->entries.push_back(entry);
        static_cast<Receiver*>(object)->noteBoundTo(core_);
    }

    template <class T>
    void unbind(T* object, void (T::*method)(Args...)) {
        if (!core_) return;
        Entry probe{object, std::type_index(typeid(T)), bytesOf(method), nullptr};
        for (auto& e : core_->entries) {
            if (same(e, probe)) e.removed = true;
        }
        core_->compact();
    }

    template <class T>
    bool isBound(T* object, void (T::*method)(Args...)) const {
        if (!core_) return false;
        Entry probe{object, std::type_index(typeid(T)), bytesOf(method), nullptr};
        return std::any_of(core_->entries.begin(), core_->entries.end(),
                           [&](const Entry& e) { return !e.removed && same(e, probe); });
    }

    void unbindAll(const Receiver* receiver) {
        if (core_) core_->unbindAll(receiver);
    }

    bool empty() const {
        return !core_ ||
               std::none_of(core_->entries.begin(), core_->entries.end(), [](const Entry& e) { return !e.removed; });
    }

    // Runs every handler bound at the moment of the call that is still bound
    // when its turn comes.
    void emit(Args... args) {
        if (!core_) return;
        auto core = core_; // keeps the entries alive if the owner dies in a handler
        const std::size_t count = core->entries.size();
        ++core->dispatchDepth;
        for (std::size_t i = 0; i < count; ++i) {
            const Entry e = core->entries[i];
            if (!e.removed) e.thunk(e.receiver, e.method, args...);
        }
        --core->dispatchDepth;
        core->compact();
    }

    ~Signal() {
        // Receivers hold only weak references to the core, nothing to tell them.
    }

private:
    template <class M>
    static MethodBytes bytesOf(M method) {
        MethodBytes bytes{};
        std::memcpy(bytes.data(), &method, sizeof(method));
        return bytes;
    }

    template <class T>
    static void call(Receiver* receiver, const MethodBytes& bytes, Args... args) {
        void (T::*method)(Args...);
        std::memcpy(&method, bytes.data(), sizeof(method));
        (static_cast<T*>(receiver)->*method)(args...);
    }

    static bool same(const Entry& a, const Entry& b) {
        return a.receiver == b.receiver && a.type == b.type && a.method == b.method;
    }

    std::shared_ptr<Core> core_;
};

} // namespace plonkaro
