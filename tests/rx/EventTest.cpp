/*
 * Exercises how an event treats its handlers when the list changes during a raise, when a handler
 * throws and when the event dies before its handles, and how FromEvent turns an event into a
 * stream. Several tests append to a string as handlers run, so a single comparison covers both
 * which calls happened and in what order. Removal goes through the Disposable returned by Add.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

#include "rx/Event.h"
#include "rx/FromEvent.h"
#include "rx/Recorder.h"

namespace rx::test {
namespace {

TEST(Event, RaisesHandlersInOrderUntilRemoved) {
    Event<int> e;
    std::string log;
    auto a = e.Add([&](int v) { log += "a" + std::to_string(v); });
    // The handle returned here is dropped, yet "b" arrives in both raises: letting go of a handle
    // does not remove its handler.
    e.Add([&](int v) { log += "b" + std::to_string(v); });
    e.Raise(1);
    a.Dispose();
    e.Raise(2);
    EXPECT_EQ(log, "a1b1b2");
    EXPECT_EQ(e.HandlerCount(), 1);
}

TEST(Event, HandlerRemovedDuringRaiseIsNotCalledAfterwards) {
    Event<> e;
    std::string log;
    // Declared ahead of the handlers because the first one captures it by reference, before the
    // second Add has filled it in.
    Disposable second;
    e.Add([&] {
        log += "a";
        second.Dispose();
    });
    second = e.Add([&] { log += "b"; });
    e.Raise();
    e.Raise();
    EXPECT_EQ(log, "aa");
}

TEST(Event, HandlerAddedDuringRaiseWaitsForTheNextRaise) {
    Event<> e;
    std::string log;
    bool added = false;
    e.Add([&] {
        log += "a";
        // Without the flag the second raise would add yet another handler.
        if (!added) {
            added = true;
            e.Add([&] { log += "n"; });
        }
    });
    e.Raise();
    e.Raise();
    EXPECT_EQ(log, "aan");
}

TEST(Event, HandlerMayRemoveItselfAndRaiseAgain) {
    Event<int> e;
    std::string log;
    Disposable self;
    self = e.Add([&](int v) {
        log += std::to_string(v);
        // The removal has to take effect before the nested raise, or the handler would call itself
        // with 2, 3, 4 and so on without end.
        self.Dispose();
        e.Raise(v + 1);  // nested raise no longer sees this handler
    });
    e.Raise(1);
    EXPECT_EQ(log, "1");
}

TEST(Event, ThrowingHandlerDoesNotStopTheRaise) {
    Event<> e;
    int called = 0;
    e.Add([&] { ++called; });
    e.Add([] { throw std::runtime_error("handler"); });
    e.Add([&] { ++called; });
    // The exception leaves Raise only after the third handler has run, hence two calls and not
    // one.
    EXPECT_THROW(e.Raise(), std::runtime_error);
    EXPECT_EQ(called, 2);
}

TEST(Event, HandlesOutliveTheEvent) {
    Disposable handle;
    {
        Event<int> e;
        handle = e.Add([](int) {});
    }
    handle.Dispose();  // nothing to remove from any more
    SUCCEED();
}

TEST(Event, ReferenceArgumentsReachHandlers) {
    Event<std::string&> e;
    e.Add([](std::string& s) { s += "!"; });
    std::string text = "hi";
    e.Raise(text);
    EXPECT_EQ(text, "hi!");
}

TEST(FromEvent, StreamsOfNoneOneAndSeveralArguments) {
    Event<> none;
    Event<int> one;
    Event<int, std::string> two;
    Recorder<Unit> r0;
    Recorder<int> r1;
    std::string pairs;
    auto d0 = r0.SubscribeTo(FromEvent(none));
    auto d1 = r1.SubscribeTo(FromEvent(one));
    auto d2 = FromEvent(two).Subscribe([&](const std::tuple<int, std::string>& t) {
        pairs += std::to_string(std::get<0>(t)) + std::get<1>(t);
    });
    none.Raise();
    one.Raise(5);
    two.Raise(6, std::string("x"));
    d0.Dispose();
    d1.Dispose();
    d2.Dispose();
    none.Raise();
    one.Raise(7);
    EXPECT_EQ(r0.Line(), "u");
    EXPECT_EQ(r1.Line(), "5");
    EXPECT_EQ(pairs, "6x");
    EXPECT_EQ(one.HandlerCount(), 0);
}

TEST(FromEvent, StreamOverAGoneEventStaysSilent) {
    Observable<int> stream;
    {
        Event<int> e;
        stream = FromEvent(e);
    }
    // Record subscribes only now, with the event already destroyed; an empty line means no value,
    // error or completion came.
    EXPECT_EQ(Record(stream), "");
}

}  // namespace
}  // namespace rx::test
