/*
 * Checks the calling rules of Event with handlers that write into a local vector, so that a Raise
 * leaves a trace in call order. The cases run from plain removal to changes made from inside a
 * running Raise, where a handler may drop another handler, a subscriber or the event itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/base/Event.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

struct Listener : Object {
    std::vector<int>* heard = nullptr;
    int tag = 0;
    // Packs listener and argument into one number: tag 1 hearing 5 gives 105.
    void Hear(int value) { heard->push_back(tag * 100 + value); }
};

TEST(Event, HandlersRunInOrderAndMembersAreRemovedByIdentity) {
    Event<int> event;
    std::vector<int> heard;
    Listener a, b;
    a.heard = b.heard = &heard;
    a.tag = 1;
    b.tag = 2;
    event.Add(&a, &Listener::Hear);
    // A lambda cannot be named again for removal as an object and member pair can, so its id is
    // kept.
    const auto freeId = event.Add([&](int value) { heard.push_back(value); });
    event.Add(&b, &Listener::Hear);
    event.Raise(5);
    EXPECT_THAT(heard, ElementsAre(105, 5, 205));

    heard.clear();
    event.Remove(&a, &Listener::Hear);
    event.Remove(freeId);
    event.Raise(6);
    EXPECT_THAT(heard, ElementsAre(206));
    event.RemoveAll(&b);
    EXPECT_TRUE(event.Empty());
}

TEST(Event, ChangesDuringARaiseApplyToLaterHandlersAndTheNextRaise) {
    Event<> event;
    std::vector<std::string> heard;
    // Declared ahead of the first handler, which captures it by reference and reads it only during
    // the raise, when the real id is in place.
    Event<>::Id second = 0;
    event.Add([&] {
        heard.push_back("first");
        event.Remove(second);                          // not called in this raise
        event.Add([&] { heard.push_back("added"); });  // waits for the next one
    });
    second = event.Add([&] { heard.push_back("second"); });
    event.Add([&] { heard.push_back("third"); });
    event.Raise();
    EXPECT_THAT(heard, ElementsAre("first", "third"));
    heard.clear();
    event.Clear();
    event.Add([&] { heard.push_back("only"); });
    event.Raise();
    EXPECT_THAT(heard, ElementsAre("only"));
}

TEST(Event, ADestroyedSubscriberIsNeverCalledEvenWhenDestroyedMidRaise) {
    Event<int> event;
    std::vector<int> heard;
    auto doomed = std::make_unique<Listener>();
    doomed->heard = &heard;
    doomed->tag = 9;
    Listener owner;
    // Registered first, so the listener is gone when its turn comes; a call to it would add 901.
    event.Add([&](int) { doomed.reset(); });
    event.Add(doomed.get(), &Listener::Hear);
    // The owner only bounds the life of the lambda and outlives this raise, so 1 is heard.
    event.Add(owner, [&](int value) { heard.push_back(value); });
    event.Raise(1);
    EXPECT_THAT(heard, ElementsAre(1));

    auto scoped = std::make_unique<Listener>();
    event.Add(*scoped, [&](int) { heard.push_back(-1); });
    scoped.reset();
    event.Raise(2);
    EXPECT_THAT(heard, ElementsAre(1, 2));
}

}  // namespace
}  // namespace platform

TEST(Event, AHandlerMayDestroyTheEventItRuns) {
    auto event = std::make_unique<platform::Event<int>>();
    int later = 0;
    event->Add([&](int) { event.reset(); });
    event->Add([&](int value) { later = value; });
    event->Raise(3);
    EXPECT_EQ(event, nullptr);
    EXPECT_EQ(later, 0) << "handlers after the destruction must not run";
}
