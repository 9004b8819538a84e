/*
 * Tests how GatherStream holds back reads while letting writes through, using a fake lower layer
 * in place of a socket. The fake counts the reads that reach it and keeps the latest one pending
 * until the test supplies data, so a held read shows as a count that does not rise. Nothing runs
 * in the background: handlers run only when the test polls the io_context, which makes each step
 * deterministic.
 */
#include "platform/net/GatherStream.h"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace asio = boost::asio;
using boost::beast::error_code;

// A layer that records the reads asked of it and completes them when the test says.
class RecordingStream {
public:
    using executor_type = asio::io_context::executor_type;

    explicit RecordingStream(asio::io_context& context) : _context(context) {}
    executor_type get_executor() { return _context.get_executor(); }

    template <class Buffers, class Handler>
    void async_read_some(const Buffers& buffers, Handler&& handler) {
        ++reads;
        // Keeps the buffers and the handler until the test calls pendingRead with data. The
        // handler is moved out on that call, so each pending read may be completed only once, and
        // a new read replaces the stored one. std::function needs a copyable callable, hence the
        // handler must be copyable too.
        pendingRead = [buffers, handler = std::forward<Handler>(handler)](const std::string& data) mutable {
            // Copies no more than the reader's buffers hold and reports that number, as a short
            // read from a socket would.
            const std::size_t copied = asio::buffer_copy(buffers, asio::buffer(data));
            std::move(handler)(error_code{}, copied);
        };
    }

    template <class Buffers, class Handler>
    void async_write_some(const Buffers& buffers, Handler&& handler) {
        const std::size_t size = asio::buffer_size(buffers);
        std::string data(size, '\0');
        asio::buffer_copy(asio::buffer(data), buffers);
        written += data;
        // The completion is posted instead of called here, since asio does not allow a handler to
        // run inside the call that started the operation.
        asio::post(_context, [handler = std::forward<Handler>(handler), size]() mutable {
            std::move(handler)(error_code{}, size);
        });
    }

    int reads = 0;
    std::function<void(const std::string&)> pendingRead;
    std::string written;

private:
    asio::io_context& _context;
};

TEST(GatherStream, AHeldReadReachesTheLayerBelowOnlyOnceResumedAndThenGetsItsData) {
    asio::io_context context;
    platform::GatherStream<RecordingStream> stream(context);
    char buffer[16] = {};
    std::vector<std::string> got;
    // Starts one read whose result is appended to the list; the shared buffer is enough because
    // reads never overlap here.
    const auto read = [&] {
        stream.async_read_some(asio::buffer(buffer), [&](error_code ec, std::size_t size) {
            ASSERT_FALSE(ec);
            got.emplace_back(buffer, size);
        });
    };

    read();
    context.poll();
    ASSERT_EQ(stream.next_layer().reads, 1);
    stream.next_layer().pendingRead("one");
    EXPECT_EQ(got, std::vector<std::string>{"one"});

    stream.HoldReads(true);
    read();
    // A poll that runs out of work leaves the context stopped, and a stopped context runs nothing
    // more until it is restarted. Each later poll is therefore preceded by a restart.
    context.restart();
    context.poll();
    EXPECT_EQ(stream.next_layer().reads, 1) << "a held read must not reach the socket";
    // Writes are not held.
    asio::async_write(stream, asio::buffer(std::string("out")), [](error_code, std::size_t) {});
    context.restart();
    context.poll();
    EXPECT_EQ(stream.next_layer().written, "out");
    EXPECT_EQ(stream.next_layer().reads, 1);

    stream.HoldReads(false);
    context.restart();
    context.poll();
    // The read asked for during the hold is now passed on without being asked for again.
    ASSERT_EQ(stream.next_layer().reads, 2);
    stream.next_layer().pendingRead("two");
    EXPECT_EQ(got, (std::vector<std::string>{"one", "two"}));

    // Holding and resuming with no read waiting changes nothing.
    stream.HoldReads(true);
    stream.HoldReads(false);
    read();
    context.restart();
    context.poll();
    EXPECT_EQ(stream.next_layer().reads, 3);
    stream.next_layer().pendingRead("three");

    // A hold nobody ends lasts its limit, and ends there: the reads after it are not held.
    stream.HoldReads(true, std::chrono::steady_clock::duration::zero());
    read();
    context.restart();
    // With a limit of zero the hold ends by itself. run_one waits for a handler to become ready,
    // whereas poll would return at once if the expiry were not due yet.
    context.run_one();
    ASSERT_EQ(stream.next_layer().reads, 4);
    stream.next_layer().pendingRead("four");
    read();
    context.restart();
    context.poll();
    // This read goes straight through although nobody called HoldReads(false), so the expired hold
    // is really over.
    EXPECT_EQ(stream.next_layer().reads, 5);
    stream.next_layer().pendingRead("five");
    EXPECT_EQ(got, (std::vector<std::string>{"one", "two", "three", "four", "five"}));
}

}  // namespace
