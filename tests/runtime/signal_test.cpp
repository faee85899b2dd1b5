/*
 * Checks how a Signal keeps its handlers while they are bound, unbound or destroyed, including
 * from inside a running dispatch. Listeners write to one shared Log, so its lines show which
 * handlers ran and in what order. Some handlers change the signal that is calling them, and one
 * destroys its own receiver, so the dispatch must cope with its list changing under it.
 */
#include "platform/runtime/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace plonkaro {
namespace {

struct Log {
    std::vector<std::string> lines;
};

// The handlers that bind or unbind go through signal and other, which start null, so a test sets
// both before it emits.
struct Listener : Receiver {
    Listener(Log& journal, std::string label) : log(journal), name(std::move(label)) {}
    void first(int v) { log.lines.push_back(name + ".first " + std::to_string(v)); }
    void second(int v) { log.lines.push_back(name + ".second " + std::to_string(v)); }
    void unbindOther(int) {
        log.lines.push_back(name + ".unbindOther");
        signal->unbind(other, &Listener::first);
    }
    void unbindSelf(int) {
        log.lines.push_back(name + ".unbindSelf");
        signal->unbind(this, &Listener::unbindSelf);
    }
    void bindLate(int) { signal->bind(other, &Listener::second); }
    Log& log;
    std::string name;
    Signal<int>* signal = nullptr;
    Listener* other = nullptr;
};

TEST(Signal, BindingTheSameHandlerTwiceKeepsOneAndOrderIsBindOrder) {
    Log log;
    Signal<int> s;
    Listener a(log, "a"), b(log, "b");
    s.bind(&b, &Listener::first);
    s.bind(&a, &Listener::first);
    // The repeated bind neither adds a second call nor moves b behind a.
    s.bind(&b, &Listener::first);
    s.bind(&a, &Listener::second);
    s.emit(1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"b.first 1", "a.first 1", "a.second 1"}));
    EXPECT_TRUE(s.isBound(&a, &Listener::second));
    s.unbind(&a, &Listener::second);
    EXPECT_FALSE(s.isBound(&a, &Listener::second));
    EXPECT_TRUE(s.isBound(&a, &Listener::first));
}

TEST(Signal, UnbindingDuringDispatchIsSafeAndTakesEffectAtOnce) {
    Log log;
    Signal<int> s;
    Listener a(log, "a"), b(log, "b");
    a.signal = &s;
    a.other = &b;
    s.bind(&a, &Listener::unbindOther);
    s.bind(&a, &Listener::unbindSelf);
    s.bind(&b, &Listener::first);
    // The first dispatch removes b.first before its turn comes, then unbindSelf removes itself.
    // The second finds just unbindOther, whose repeated unbind of b changes nothing.
    s.emit(1);
    s.emit(2);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a.unbindOther", "a.unbindSelf", "a.unbindOther"}));
}

TEST(Signal, HandlersBoundDuringDispatchRunFromTheNextDispatch) {
    Log log;
    Signal<int> s;
    Listener a(log, "a"), b(log, "b");
    a.signal = &s;
    a.other = &b;
    s.bind(&a, &Listener::bindLate);
    s.emit(1);
    EXPECT_TRUE(log.lines.empty());
    // bindLate binds b.second again here, but the binding from the first dispatch already exists,
    // so it runs once, with 2.
    s.emit(2);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"b.second 2"}));
}

TEST(Signal, ADestroyedReceiverIsUnboundAndASignalMayDieFirst) {
    Log log;
    Signal<int> s;
    {
        Listener a(log, "a");
        s.bind(&a, &Listener::first);
    }
    s.emit(1);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(s.empty());

    Listener b(log, "b");
    {
        Signal<int> shortLived;
        shortLived.bind(&b, &Listener::first);
    }
    // b's destructor must not touch the dead signal (checked by sanitizers).
}

struct SelfDestroyer : Receiver {
    explicit SelfDestroyer(std::unique_ptr<SelfDestroyer>& holder) : owner(holder) {}
    // Destroys this object while its method runs, so nothing after the reset may touch a member.
    void die(int) { owner.reset(); }
    std::unique_ptr<SelfDestroyer>& owner;
};

TEST(Signal, AReceiverMayDestroyItselfInsideItsHandler) {
    Log log;
    Signal<int> s;
    std::unique_ptr<SelfDestroyer> owner;
    // The object keeps a reference to the variable owner, not to its value, so it is valid
    // although owner is still empty during construction.
    owner = std::make_unique<SelfDestroyer>(owner);
    Listener after(log, "after");
    s.bind(owner.get(), &SelfDestroyer::die);
    // Bound behind the receiver that dies, to show that the dispatch goes on after it.
    s.bind(&after, &Listener::first);
    s.emit(5);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"after.first 5"}));
}

} // namespace
} // namespace plonkaro
