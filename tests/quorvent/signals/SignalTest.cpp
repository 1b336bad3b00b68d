/*
 * Checks how signals register, order, call and remove listeners, together with the immutable
 * SlotList behind that order. Recorder and Counter note which listeners ran, and the tests compare
 * those notes with listener counts. A dispatch walks the list as it stood at the start, so changes
 * made by a listener show up in the next or a nested dispatch. Adding a listener twice keeps the
 * first registration, and new listeners go to the front unless priorities say otherwise.
 */
#include "quorvent/signals/Signal.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

using namespace quorvent::signals;

namespace {

struct Recorder {
    std::vector<std::string> calls;
    // Each call wraps a new closure and so makes a listener with its own identity, even for the
    // same name. Keep the result in a variable when it has to be added again or removed. The
    // closure holds this, so the Recorder must stay alive and in place while the listener can be
    // called.
    Listener<> named(const std::string& name) {
        return Listener<>([this, name] { calls.push_back(name); });
    }
};

struct Counter {
    int hits = 0;
    void hit() { ++hits; }
    // A second method on the same object lets a test show that the method is part of a listener's
    // identity.
    void other() {}
};

} // namespace

TEST(Signal, DuplicateAddIsOneRegistrationReturningTheFirstSlot) {
    Signal0 signal;
    Counter counter;
    auto first = signal.add(&counter, &Counter::hit);
    auto second = signal.add(&counter, &Counter::hit);
    // The same slot comes back, so a change made through either handle affects the one
    // registration.
    EXPECT_EQ(first, second);
    EXPECT_EQ(signal.numListeners(), 1);
    signal.dispatch();
    EXPECT_EQ(counter.hits, 1);
}

TEST(Signal, ListenerIdentityIsObjectAndMethodOrTheWrappedClosure) {
    Signal0 signal;
    Counter a, b;
    signal.add(&a, &Counter::hit);
    signal.add(&b, &Counter::hit);
    signal.add(&a, &Counter::other);
    Listener<> closure([] {});
    signal.add(closure);
    // This closure looks the same but is wrapped separately, so it counts as a fifth listener
    // after a.hit, b.hit, a.other and closure. Adding closure again leaves five, and removing two
    // leaves three.
    signal.add(Listener<>([] {}));
    EXPECT_EQ(signal.numListeners(), 5);
    signal.add(closure);
    EXPECT_EQ(signal.numListeners(), 5);
    EXPECT_NE(signal.remove(closure), nullptr);
    EXPECT_NE(signal.remove(&a, &Counter::hit), nullptr);
    EXPECT_EQ(signal.numListeners(), 3);
}

TEST(Signal, FirstRegistrationKeepsItsOnceFlag) {
    Recorder r;
    Signal0 onceFirst;
    auto f = r.named("f");
    onceFirst.addOnce(f);
    // The second add does not turn the once registration into a lasting one, so two dispatches
    // make one call. In the reverse order below, addOnce does not shorten the lasting one and both
    // dispatches are heard.
    onceFirst.add(f);
    onceFirst.dispatch();
    onceFirst.dispatch();
    EXPECT_EQ(r.calls.size(), 1u);

    r.calls.clear();
    Signal0 permanentFirst;
    permanentFirst.add(f);
    permanentFirst.addOnce(f);
    permanentFirst.dispatch();
    permanentFirst.dispatch();
    EXPECT_EQ(r.calls.size(), 2u);
}

TEST(Signal, OrderOfListeners) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the setup lambdas capture nothing and work on
        // the signal and recorder passed to them.
        void (*setup)(Signal0&, Recorder&);
        std::vector<std::string> expected;
        bool priorityBased;
    };
    const std::vector<Case> cases = {
        {"newest first",
         [](Signal0& s, Recorder& r) {
             s.add(r.named("f"));
             s.add(r.named("g"));
             s.add(r.named("h"));
         },
         {"h", "g", "f"},
         false},
        {"priority 0 is plain add",
         [](Signal0& s, Recorder& r) {
             // Priority 0 does not switch the signal to priority mode, so the later g still goes
             // in front.
             s.addWithPriority(r.named("f"), 0);
             s.add(r.named("g"));
         },
         {"g", "f"},
         false},
        {"equal priorities below the head keep order",
         [](Signal0& s, Recorder& r) {
             // The nonzero priority switches the mode. a with priority 0 then goes behind x, and
             // b, equal to a but below the head, goes behind a.
             s.addWithPriority(r.named("x"), 5);
             s.add(r.named("a"));
             s.add(r.named("b"));
         },
         {"x", "a", "b"},
         true},
        {"negative priority example",
         [](Signal0& s, Recorder& r) {
             // a with 0 outranks x at -1 and becomes the head; b equals that head and goes before
             // it. c equals x below the head and goes after it, giving b, a, x, c.
             s.addWithPriority(r.named("x"), -1);
             s.add(r.named("a"));
             s.add(r.named("b"));
             s.addWithPriority(r.named("c"), -1);
         },
         {"b", "a", "x", "c"},
         true},
        {"higher first, equal to head goes first",
         [](Signal0& s, Recorder& r) {
             // high goes ahead of low, and mid with 5 lands between 9 and 1. high2 ties with the
             // head and therefore goes before it, unlike a tie further down.
             s.addWithPriority(r.named("low"), 1);
             s.addWithPriority(r.named("high"), 9);
             s.addWithPriority(r.named("mid"), 5);
             s.addWithPriority(r.named("high2"), 9);
         },
         {"high2", "high", "mid", "low"},
         true},
        {"removeAll keeps priority mode",
         [](Signal0& s, Recorder& r) {
             s.addWithPriority(r.named("old"), 3);
             s.removeAll();
             s.addWithPriority(r.named("x"), 5);
             s.add(r.named("a"));
             s.add(r.named("b"));
         },
         {"x", "a", "b"},
         true},
    };
    for (const auto& c : cases) {
        Signal0 signal;
        Recorder r;
        c.setup(signal, r);
        signal.dispatch();
        EXPECT_EQ(r.calls, c.expected) << c.name;
        EXPECT_EQ(signal.priorityBased(), c.priorityBased) << c.name;
    }
}

TEST(Signal, DispatchWalksTheSnapshot) {
    Signal0 signal;
    Recorder r;
    auto later = r.named("later");
    auto added = r.named("added");
    signal.add(later);
    // Added last, this listener runs first, so its changes happen before the walk reaches later.
    // That listener is still called, and added has to wait.
    signal.add(Listener<>([&] {
        r.calls.push_back("first");
        signal.remove(later);
        signal.add(added);
    }));
    signal.dispatch();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"first", "later"}));
    r.calls.clear();
    // The list is now added, first. When first runs again, removing later finds nothing and adding
    // added is a duplicate, so the list stays the same.
    signal.dispatch();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"added", "first"}));
}

TEST(Signal, NestedDispatchSeesTheCurrentList) {
    Signal1<int> signal;
    std::vector<int> seen;
    signal.add(Listener<int>([&](int depth) {
        seen.push_back(depth);
        // The check stops the recursion after one level; without it the listener would dispatch to
        // itself endlessly.
        if (depth == 0) {
            signal.dispatch(1);
        }
    }));
    signal.dispatch(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

TEST(Signal, OnceListenerIsRemovedEvenWhenItThrows) {
    Signal0 signal;
    Recorder r;
    signal.add(r.named("after"));
    // Added last, the throwing listener runs first, so the exception leaves the dispatch before
    // after is called. The one listener counted below is after, which shows that the once slot
    // went despite the throw.
    signal.addOnce(Listener<>([] { throw std::runtime_error("boom"); }));
    EXPECT_THROW(signal.dispatch(), std::runtime_error);
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(signal.numListeners(), 1);
}

TEST(Signal, OnceListenerReAddingItselfRunsOnTheNextDispatch) {
    Signal0 signal;
    int calls = 0;
    Listener<> self;
    self = Listener<>([&] {
        ++calls;
        // For this to count as a new registration, the old once slot must be gone before the call.
        // Otherwise it would be a duplicate, and the removal afterwards would leave nothing for
        // the second dispatch.
        signal.addOnce(self);
    });
    signal.addOnce(self);
    signal.dispatch();
    EXPECT_EQ(calls, 1);
    signal.dispatch();
    EXPECT_EQ(calls, 2);
}

TEST(Signal, DisabledSlotIsSkippedAndStays) {
    Signal0 signal;
    Recorder r;
    auto slot = signal.addOnce(r.named("f"));
    // A skipped once slot is not used up: it stays registered until it is removed by hand.
    slot->enabled = false;
    signal.dispatch();
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(signal.numListeners(), 1);
    slot->remove();
    EXPECT_EQ(signal.numListeners(), 0);
}

TEST(Signal, SlotParamsReplaceDispatchedValues) {
    Signal1<int> one;
    int got = 0;
    // The parameter index counts from zero. The fixed 42 hides the dispatched 7, and in the
    // two-argument case below the first argument still passes through as 3.
    one.add(Listener<int>([&](int v) { got = v; }))->setParam<0>(42);
    one.dispatch(7);
    EXPECT_EQ(got, 42);

    Signal2<int, std::string> two;
    std::pair<int, std::string> pair;
    two.add(Listener<int, std::string>([&](int a, const std::string& b) { pair = {a, b}; }))->setParam<1>("fixed");
    two.dispatch(3, "sent");
    EXPECT_EQ(pair, (std::pair<int, std::string>{3, "fixed"}));
}

TEST(Signal, RemovingAnUnknownListenerChangesNothing) {
    Signal0 signal;
    EXPECT_EQ(signal.numListeners(), 0);
    signal.add(Listener<>([] {}));
    // The two empty closures are wrapped separately, so they do not match and remove returns null.
    EXPECT_EQ(signal.remove(Listener<>([] {})), nullptr);
    EXPECT_EQ(signal.numListeners(), 1);
}

TEST(SlotList, OperationsShareTheUnchangedTail) {
    using List = SlotList<>;
    Signal0 owner;
    auto slotOf = [&](std::int32_t priority) {
        return std::make_shared<Slot<>>(&owner, Listener<>([] {}), false, priority);
    };
    auto c = slotOf(1), b = slotOf(5), a = slotOf(9);
    // prepend does not sort, so the list is built from the back to give priorities 9, 5, 1. That
    // order is what insertWithPriority relies on.
    auto list = List::prepend(List::prepend(List::prepend(List::NIL(), c), b), a);
    auto inserted = List::insertWithPriority(list, slotOf(3));
    EXPECT_EQ(inserted->length(), 4);
    EXPECT_EQ(inserted->tail()->tail()->tail()->head(), c);
    // Inserting 3 gives 9, 5, 3, 1. The nodes for 9 and 5 are new, while the node holding c is the
    // very same object in both lists, which is why pointers are compared.
    EXPECT_EQ(inserted->tail()->tail()->tail(), list->tail()->tail()) << "rest after the insert is shared";
    EXPECT_EQ(list->length(), 3) << "the original list is unchanged";

    auto filtered = List::filterNot(list, a->listener());
    EXPECT_EQ(filtered, list->tail()) << "removing the head is the tail itself";
    auto appended = List::append(list, slotOf(0));
    EXPECT_EQ(appended->length(), 4);
    EXPECT_TRUE(appended->contains(c->listener()));
    EXPECT_EQ(List::NIL()->length(), 0);
}

// A listener registered with addKept runs, counts and is removed exactly as the same listener registered with
// add at the same moment, whatever was registered before it, after it, with priorities or once.
TEST(Signal, AKeptListenerBehavesAsAnAddedOne) {
    // Priority 0 without once stands for a plain registration, so a step may give just its name.
    struct Step {
        char name; // 'K' is the kept listener
        std::int32_t priority = 0;
        bool once = false;
    };
    // The steps place K before, between and after others. In K, a, b at -1, for example, a goes
    // ahead of K and b behind it, so the first dispatch gives a, K, b and the second, with K
    // removed, gives a, b.
    const std::vector<std::vector<Step>> sequences = {
        {{'K'}, {'a'}, {'b'}},    {{'a'}, {'K'}, {'b'}},    {{'K'}, {'a'}, {'b', -1}},
        {{'K'}, {'a', 2}, {'b'}}, {{'x', 3}, {'K'}, {'a'}}, {{'K'}, {'a', 0, true}, {'b', -1, true}},
    };
    for (std::size_t at = 0; at < sequences.size(); ++at) {
        Recorder added;
        Recorder kept;
        Signal0 plain;
        Signal0 withKept;
        // Held in variables because the later removals must name the same listeners that were
        // registered.
        const Listener<> plainK = added.named("K");
        const Listener<> keptK = kept.named("K");
        for (const Step& step : sequences[at]) {
            if (step.name == 'K') {
                plain.add(plainK);
                withKept.addKept(keptK);
                continue;
            }
            const std::string name(1, step.name);
            if (step.once) {
                plain.addOnceWithPriority(added.named(name), step.priority);
                withKept.addOnceWithPriority(kept.named(name), step.priority);
            } else {
                plain.addWithPriority(added.named(name), step.priority);
                withKept.addWithPriority(kept.named(name), step.priority);
            }
        }
        EXPECT_EQ(withKept.numListeners(), plain.numListeners()) << "sequence " << at;
        plain.dispatch();
        withKept.dispatch();
        // Removing K between two dispatches checks that the rest keeps its order. Once listeners
        // have already left during the first round, and the counts must agree on that too.
        plain.remove(plainK);
        withKept.remove(keptK);
        EXPECT_EQ(withKept.numListeners(), plain.numListeners()) << "sequence " << at;
        plain.dispatch();
        withKept.dispatch();
        // The recorders are not cleared between rounds, so this one comparison covers the order of
        // both dispatches.
        EXPECT_EQ(kept.calls, added.calls) << "sequence " << at;
    }
}

TEST(Signal, AKeptListenerRemovedDuringADispatchStillHearsIt) {
    Signal0 signal;
    Counter kept;
    const Listener<> keptListener(&kept, &Counter::hit);
    signal.addKept(keptListener);
    // Added after the kept listener, this one runs first and empties the signal before the walk
    // reaches it.
    signal.add(Listener<>([&] { signal.removeAll(); }));
    signal.dispatch();
    EXPECT_EQ(kept.hits, 1) << "a dispatch walks the listeners as they were when it started";
    signal.dispatch();
    EXPECT_EQ(kept.hits, 1);
    EXPECT_EQ(signal.numListeners(), 0);
}
