/*
 * Pins down how events travel through a display tree and how a single dispatcher keeps and calls
 * its listeners. The phase cases send "ping" from the leaf of a three-level tree whose listeners
 * write to a shared journal, so one comparison checks both who was called and in what order. The
 * dispatcher cases cover priorities, listener identity, and changes or destruction in the middle
 * of a dispatch. The last ones cover broadcasts, which reach listening dispatchers without a tree,
 * and default prevention. Many cases act from inside a listener, because that is where the state
 * of a running dispatch can be disturbed.
 */
#include "platform/events/EventDispatcher.h"

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/events/KeyboardEvent.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using platform::display::Shape;
using platform::display::Sprite;
using platform::events::Event;
using platform::events::EventDispatcher;
using platform::events::EventListener;
using platform::events::EventPhase;
using platform::events::KeyboardEvent;

namespace {

const char* phaseName(EventPhase phase) {
    switch (phase) {
        case EventPhase::capturingPhase:
            return "capture";
        case EventPhase::atTarget:
            return "target";
        case EventPhase::bubblingPhase:
            return "bubble";
        case EventPhase::none:
            break;
    }
    return "none";
}

using Journal = std::vector<std::string>;

// root > mid > leaf, with a capture and a plain listener on each object that write "name:phase" to the
// journal; `onCall` lets a case act from inside one of them.
class PhaseTree {
public:
    // The listeners keep this and raw object pointers, so a tree must not be copied or moved once
    // built.
    PhaseTree() {
        root->setName("root");
        mid->setName("mid");
        leaf->setName("leaf");
        root->addChild(mid);
        mid->addChild(leaf);
        for (platform::display::DisplayObject* object : objects()) {
            // Leaf gets a capture listener too, but it stays silent while leaf is the target: the
            // cases expect "leaf:target" once, not twice.
            for (const bool capture : {true, false}) {
                object->addEventListener("ping", EventListener([this, object](Event& event) {
                                             const std::string entry =
                                                 object->name() + ":" + phaseName(event.eventPhase());
                                             journal.push_back(entry);
                                             // The entry is in the journal before onCall runs, so
                                             // whatever a nested dispatch writes comes after it.
                                             if (onCall) {
                                                 onCall(entry, event);
                                             }
                                         }),
                                         capture);
            }
        }
    }

    std::vector<platform::display::DisplayObject*> objects() const { return {root.get(), mid.get(), leaf.get()}; }

    // Returns a copy of everything recorded so far, not just of this dispatch; a case that needs a
    // clean journal builds a new tree.
    Journal send(bool bubbles) {
        Event event("ping", bubbles);
        leaf->dispatchEvent(event);
        return journal;
    }

    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> mid = std::make_shared<Sprite>();
    std::shared_ptr<Shape> leaf = std::make_shared<Shape>();
    Journal journal;
    std::function<void(const std::string&, Event&)> onCall;
};

} // namespace

TEST(EventPhaseTest, CaptureGoesDownTargetThenBubbleGoesUp) {
    PhaseTree tree;
    EXPECT_EQ(tree.send(true), (Journal{"root:capture", "mid:capture", "leaf:target", "mid:bubble", "root:bubble"}));
}

TEST(EventPhaseTest, AnEventThatDoesNotBubbleStopsAtTheTarget) {
    PhaseTree tree;
    EXPECT_EQ(tree.send(false), (Journal{"root:capture", "mid:capture", "leaf:target"}));
}

TEST(EventPhaseTest, TargetAndCurrentTargetFollowTheWay) {
    PhaseTree tree;
    Journal seen;
    tree.onCall = [&](const std::string&, Event& event) {
        // The downcast holds because the dispatchers on this path are the tree's own Sprites and
        // Shape.
        seen.push_back(static_cast<platform::display::DisplayObject*>(event.currentTarget())->name());
        EXPECT_EQ(event.target(), tree.leaf.get());
    };
    // The event is made here instead of in send(), so that its state can still be read after the
    // dispatch: the target stays, while the current target and the phase are cleared.
    Event event("ping", true);
    tree.leaf->dispatchEvent(event);
    EXPECT_EQ(seen, (Journal{"root", "mid", "leaf", "mid", "root"}));
    EXPECT_EQ(event.target(), tree.leaf.get());
    EXPECT_EQ(event.currentTarget(), nullptr);
    EXPECT_EQ(event.eventPhase(), EventPhase::none);
}

// With the stop at mid:capture, root and mid each write their two entries and leaf hears nothing;
// the "+" entry of mid proves that its second listener ran after the stop.
TEST(EventPhaseTest, StoppingPropagationLetsTheCurrentObjectFinish) {
    const struct {
        const char* at;
        Journal expected;
    } cases[] = {
        {"root:capture", {"root:capture", "root:capture+"}},
        {"mid:capture", {"root:capture", "root:capture+", "mid:capture", "mid:capture+"}},
        {"leaf:target",
         {"root:capture", "root:capture+", "mid:capture", "mid:capture+", "leaf:target", "leaf:target+"}},
        {"mid:bubble",
         {"root:capture", "root:capture+", "mid:capture", "mid:capture+", "leaf:target", "leaf:target+", "mid:bubble",
          "mid:bubble+"}},
    };
    for (const auto& c : cases) {
        PhaseTree tree;
        // A second listener on every object, after the first, shows that it still runs.
        for (platform::display::DisplayObject* object : tree.objects()) {
            for (const bool capture : {true, false}) {
                object->addEventListener(
                    "ping", EventListener([&tree, object](Event& event) {
                        tree.journal.push_back(object->name() + ":" + phaseName(event.eventPhase()) + "+");
                    }),
                    capture, -1);
            }
        }
        // Only the tree's own listeners call onCall, so the stop is requested while the "+"
        // listener of the same object is still waiting its turn.
        tree.onCall = [&c](const std::string& entry, Event& event) {
            if (entry == c.at) {
                event.stopPropagation();
            }
        };
        EXPECT_EQ(tree.send(true), c.expected) << c.at;
    }
}

TEST(EventPhaseTest, StoppingImmediatelySkipsEvenTheCurrentObjectsOtherListeners) {
    PhaseTree tree;
    // Registered after the tree's own listener on leaf, so it would be next in line; neither it
    // nor the way up may appear in the journal.
    tree.leaf->addEventListener("ping", EventListener([&tree](Event&) { tree.journal.push_back("leaf:second"); }));
    tree.onCall = [](const std::string& entry, Event& event) {
        if (entry == "leaf:target") {
            event.stopImmediatePropagation();
        }
    };
    EXPECT_EQ(tree.send(true), (Journal{"root:capture", "mid:capture", "leaf:target"}));
}

TEST(EventPhaseTest, AnObjectDestroyedOnTheWayIsSkipped) {
    PhaseTree tree;
    tree.onCall = [&tree](const std::string& entry, Event&) {
        if (entry == "leaf:target") {
            // The child is removed first because reset() clears the pointer that removeChild
            // needs. The reset is needed as well, since the tree's own shared_ptr would keep mid
            // alive.
            tree.root->removeChild(tree.mid.get());
            tree.mid.reset();
        }
    };
    // Root still hears the bubble although leaf no longer hangs below it: the route does not
    // depend on the parent links left after the target's listener ran.
    EXPECT_EQ(tree.send(true), (Journal{"root:capture", "mid:capture", "leaf:target", "root:bubble"}));
}

TEST(EventPhaseTest, AnEventSentAgainFromItsOwnListenerLeavesTheOuterDispatchIntact) {
    PhaseTree tree;
    bool again = true;
    tree.onCall = [&](const std::string& entry, Event& event) {
        if (entry == "mid:capture" && again) {
            again = false;
            // The same event object goes out again with mid as its target. When the inner dispatch
            // returns, target and phase must again be those of the outer one, or the outer walk
            // would go on with the wrong state.
            tree.mid->dispatchEvent(event);
            EXPECT_EQ(event.target(), tree.leaf.get());
            EXPECT_EQ(event.eventPhase(), EventPhase::capturingPhase);
        }
    };
    // The first two entries are the outer dispatch, the next two the inner one, which ends at mid
    // because the event does not bubble; then the outer one reaches leaf.
    EXPECT_EQ(tree.send(false), (Journal{"root:capture", "mid:capture", "root:capture", "mid:target", "leaf:target"}));
}

namespace {

// One handler takes any Event and the other only a KeyboardEvent; the prefix of an entry tells
// which was called.
class Recorder {
public:
    void onEvent(Event& event) { calls.push_back("plain:" + event.type()); }
    void onKey(const KeyboardEvent& event) { calls.push_back("key:" + std::to_string(event.keyCode)); }
    std::vector<std::string> calls;
};

} // namespace

TEST(EventDispatcherTest, HigherPrioritiesRunFirstThenTheOrderOfAdding) {
    EventDispatcher dispatcher;
    std::vector<std::string> order;
    const auto add = [&](const std::string& name, int priority) {
        // The name is captured by value because the parameter is gone by the time the listener
        // runs.
        dispatcher.addEventListener("go", EventListener([&order, name](Event&) { order.push_back(name); }), false,
                                    priority);
    };
    add("zero", 0);
    add("fiveA", 5);
    add("minus", -1);
    add("fiveB", 5);
    add("zeroB", 0);
    Event event("go");
    dispatcher.dispatchEvent(event);
    EXPECT_EQ(order, (Journal{"fiveA", "fiveB", "zero", "zeroB", "minus"}));
}

TEST(EventDispatcherTest, AListenerIsRegisteredOncePerTypeAndPhase) {
    EventDispatcher dispatcher;
    Recorder recorder;
    int lambdaCalls = 0;
    // The identity of a wrapped lambda belongs to the EventListener and its copies share it, so
    // adding kept and then a copy of it makes one registration.
    const EventListener kept([&lambdaCalls](Event&) { ++lambdaCalls; });

    dispatcher.addEventListener("go", {&recorder, &Recorder::onEvent});
    // Another priority does not make another registration: the recorder is still called once.
    dispatcher.addEventListener("go", {&recorder, &Recorder::onEvent}, false, 9);
    dispatcher.addEventListener("go", kept);
    dispatcher.addEventListener("go", EventListener(kept));
    Event event("go");
    dispatcher.dispatchEvent(event);
    EXPECT_EQ(recorder.calls, (Journal{"plain:go"}));
    EXPECT_EQ(lambdaCalls, 1);

    // A capture registration is another one; it only hears events on their way down to a child.
    auto parent = std::make_shared<Sprite>();
    auto child = std::make_shared<Shape>();
    parent->addChild(child);
    recorder.calls.clear();
    parent->addEventListener("go", {&recorder, &Recorder::onEvent});
    parent->addEventListener("go", {&recorder, &Recorder::onEvent}, true);
    // The event has to bubble for the parent to hear it twice, once on the way down through the
    // capture registration and once on the way up through the plain one.
    Event toChild("go", true);
    child->dispatchEvent(toChild);
    EXPECT_EQ(recorder.calls, (Journal{"plain:go", "plain:go"}));

    // Removal matches the capture flag too, so the plain registration stays and one call is left.
    // hasEventListener turns false only after that one is removed as well.
    parent->removeEventListener("go", {&recorder, &Recorder::onEvent}, true);
    recorder.calls.clear();
    child->dispatchEvent(toChild);
    EXPECT_EQ(recorder.calls, (Journal{"plain:go"}));
    EXPECT_TRUE(parent->hasEventListener("go"));
    parent->removeEventListener("go", {&recorder, &Recorder::onEvent});
    EXPECT_FALSE(parent->hasEventListener("go"));
}

TEST(EventDispatcherTest, SeparatelyWrappedLambdasAreDifferentListeners) {
    EventDispatcher dispatcher;
    int calls = 0;
    // Wrapping the same lambda again gives a new identity each time. Code that wants to remove a
    // lambda later has to keep the EventListener it added.
    const auto count = [&calls](Event&) { ++calls; };
    dispatcher.addEventListener("go", EventListener(count));
    dispatcher.addEventListener("go", EventListener(count));
    dispatcher.removeEventListener("go", EventListener(count)); // a third identity: removes nothing
    Event event("go");
    dispatcher.dispatchEvent(event);
    EXPECT_EQ(calls, 2);
}

TEST(EventDispatcherTest, ChangesDuringADispatchAreSafe) {
    EventDispatcher dispatcher;
    std::vector<std::string> order;
    EventListener second([&order](Event&) { order.push_back("second"); });
    EventListener late([&order](Event&) { order.push_back("late"); });
    // Declared before it is assigned so that the lambda can name its own listener, by reference,
    // and remove it.
    EventListener first;
    first = EventListener([&](Event&) {
        order.push_back("first");
        dispatcher.removeEventListener("go", second);
        dispatcher.removeEventListener("go", first);
        dispatcher.addEventListener("go", late);
    });
    dispatcher.addEventListener("go", first);
    dispatcher.addEventListener("go", second);

    Event event("go");
    dispatcher.dispatchEvent(event);
    // Removing second takes effect at once, although its turn was still to come, while late has to
    // wait for the next dispatch. By then first is gone too, so the second dispatch adds only
    // "late".
    EXPECT_EQ(order, (Journal{"first"}));
    dispatcher.dispatchEvent(event);
    EXPECT_EQ(order, (Journal{"first", "late"}));
}

TEST(EventDispatcherTest, ADispatcherDestroyedByItsOwnListenerCallsNoMoreListeners) {
    auto dispatcher = std::make_unique<EventDispatcher>();
    int later = 0;
    // The reset destroys the dispatcher while its dispatchEvent is still running, so the rest of
    // that call must not touch its members or go on to the next listener.
    dispatcher->addEventListener("go", EventListener([&dispatcher](Event&) { dispatcher.reset(); }));
    dispatcher->addEventListener("go", EventListener([&later](Event&) { ++later; }));
    Event event("go");
    dispatcher->dispatchEvent(event);
    EXPECT_EQ(dispatcher, nullptr);
    EXPECT_EQ(later, 0);
}

TEST(EventDispatcherTest, ATypedMemberListenerHearsOnlyEventsOfItsClass) {
    EventDispatcher dispatcher;
    Recorder recorder;
    dispatcher.addEventListener(KeyboardEvent::KEY_DOWN, {&recorder, &Recorder::onKey});
    // The type string matches but the object is not a KeyboardEvent, so onKey is passed over
    // instead of being handed the wrong class.
    Event plain(KeyboardEvent::KEY_DOWN);
    dispatcher.dispatchEvent(plain);
    KeyboardEvent key(KeyboardEvent::KEY_DOWN, 68);
    dispatcher.dispatchEvent(key);
    EXPECT_EQ(recorder.calls, (Journal{"key:68"}));
    EXPECT_TRUE(key.bubbles());
}

// Two of the four are bare dispatchers and none has a parent, so a broadcast needs no tree. Each
// listener is called in the target phase.
TEST(EventDispatcherTest, BroadcastReachesEveryListeningObjectInTheOrderTheyStartedListening) {
    std::vector<std::string> order;
    auto onStage = std::make_shared<Sprite>();
    auto alone = std::make_shared<Shape>();
    EventDispatcher plain;
    auto doomed = std::make_unique<EventDispatcher>();
    const auto hear = [&order](const char* name) {
        return EventListener(
            [&order, name](Event& event) { order.push_back(name + std::string(":") + phaseName(event.eventPhase())); });
    };
    alone->addEventListener("tick", hear("alone"));
    // Destroys its own dispatcher in the middle of the broadcast; plain and sprite, which come
    // later, must still be reached.
    doomed->addEventListener("tick", EventListener([&doomed, &order](Event&) {
                                 order.push_back("doomed");
                                 doomed.reset();
                             }));
    plain.addEventListener("tick", hear("plain"));
    onStage->addEventListener("tick", hear("sprite"));
    onStage->addEventListener("other", hear("not this type"));

    Event tick("tick");
    EventDispatcher::broadcast(tick);
    EXPECT_EQ(order, (Journal{"alone:target", "doomed", "plain:target", "sprite:target"}));

    order.clear();
    plain.removeEventListener("tick", hear("plain")); // another identity: stays
    // Destroying an object takes it out of later broadcasts without any removeEventListener call;
    // doomed left the same way in the first round.
    alone.reset();
    EventDispatcher::broadcast(tick);
    EXPECT_EQ(order, (Journal{"plain:target", "sprite:target"}));
}

TEST(EventTest, OnlyACancelableEventCanHaveItsDefaultPrevented) {
    // An event is not cancelable unless the third constructor argument says so, and preventDefault
    // on it does nothing.
    Event plain("plain");
    plain.preventDefault();
    EXPECT_FALSE(plain.cancelable());
    EXPECT_FALSE(plain.isDefaultPrevented());
    Event cancelable("cancelable", false, true);
    EXPECT_FALSE(cancelable.isDefaultPrevented());
    cancelable.preventDefault();
    EXPECT_TRUE(cancelable.isDefaultPrevented());
}
