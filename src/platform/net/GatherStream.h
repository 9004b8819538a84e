#pragma once

#include <boost/asio/buffer.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/role.hpp>
#include <boost/beast/websocket/teardown.hpp>
#include <cstddef>
#include <string>
#include <utility>

namespace platform {

// The layer under a WebSocket stream that lets a batch of messages leave in one system call.
// While gathering, what the WebSocket stream writes (its frames, and a pong or close of its
// own in between, in the order it wrote them) is held and reported written; the first write
// after gathering stops takes everything held along. The WebSocket stream still frames and
// orders every write itself; this only decides when the bytes reach the socket.
template <class Next>
class GatherStream {
public:
    using next_layer_type = Next;
    using executor_type = typename Next::executor_type;

    // What is held before a write goes out even while gathering.
    static constexpr std::size_t HELD_LIMIT = 64 * 1024;
    // Held writes completed inside one another before one goes through the executor.
    static constexpr std::size_t NESTED_LIMIT = 16;

    template <class... Args>
    explicit GatherStream(Args&&... args) : _next(std::forward<Args>(args)...) {}

    Next& next_layer() { return _next; }
    const Next& next_layer() const { return _next; }
    executor_type get_executor() { return _next.get_executor(); }

    // Whether writes from now on are held (more of the batch follows) or go out.
    void Gather(bool on) { _gathering = on; }
    // Writes what is held, then calls `done` (with no error when nothing was held).
    template <class Handler>
    void Flush(Handler&& done) {
        _gathering = false;
        if (_held.empty()) {
            boost::asio::post(_next.get_executor(),
                              boost::beast::bind_front_handler(std::forward<Handler>(done), boost::beast::error_code{}));
            return;
        }
        _flushing.swap(_held);
        boost::asio::async_write(_next, boost::asio::buffer(_flushing),
                                 [this, done = std::forward<Handler>(done)](boost::beast::error_code ec,
                                                                            std::size_t) mutable {
                                     _flushing.clear();
                                     std::move(done)(ec);
                                 });
    }

    template <class Buffers, class Handler>
    void async_read_some(const Buffers& buffers, Handler&& handler) {
        _next.async_read_some(buffers, std::forward<Handler>(handler));
    }

    template <class Buffers, class Handler>
    void async_write_some(const Buffers& buffers, Handler&& handler) {
        const std::size_t size = boost::asio::buffer_size(buffers);
        if (_held.empty() && !_gathering) {
            _next.async_write_some(buffers, std::forward<Handler>(handler));
            return;
        }
        Hold(buffers, size);
        if (_gathering && _held.size() < HELD_LIMIT) {
            // A held write is done at once. Completing it here saves a trip through the executor
            // (and a poll of the socket) per message of a batch; the caller's next write then
            // runs inside this one, so only so many nest before a completion goes the long way.
            if (_nested < NESTED_LIMIT) {
                ++_nested;
                struct Unnest {
                    std::size_t& nested;
                    ~Unnest() { --nested; }
                } unnest{_nested};
                std::forward<Handler>(handler)(boost::beast::error_code{}, size);
                return;
            }
            boost::asio::post(_next.get_executor(),
                              boost::beast::bind_front_handler(std::forward<Handler>(handler),
                                                               boost::beast::error_code{}, size));
            return;
        }
        _flushing.swap(_held);
        boost::asio::async_write(
            _next, boost::asio::buffer(_flushing),
            [this, size, handler = std::forward<Handler>(handler)](boost::beast::error_code ec,
                                                                  std::size_t) mutable {
                _flushing.clear();
                std::move(handler)(ec, ec ? std::size_t{0} : size);
            });
    }

private:
    template <class Buffers>
    void Hold(const Buffers& buffers, std::size_t size) {
        const std::size_t at = _held.size();
        _held.resize(at + size);
        boost::asio::buffer_copy(boost::asio::buffer(_held.data() + at, size), buffers);
    }

    Next _next;
    bool _gathering = false;
    std::size_t _nested = 0;
    std::string _held;
    // What is on its way out; its room is kept for the next batch.
    std::string _flushing;
};

// How the WebSocket stream ends the connection: as the layer below does.
template <class Next>
void teardown(boost::beast::role_type role, GatherStream<Next>& stream, boost::beast::error_code& ec) {
    using boost::beast::websocket::teardown;
    teardown(role, stream.next_layer(), ec);
}

// A close frame the WebSocket stream wrote while a batch was being gathered goes out first.
template <class Next, class Handler>
void async_teardown(boost::beast::role_type role, GatherStream<Next>& stream, Handler&& handler) {
    stream.Flush([role, &stream, handler = std::forward<Handler>(handler)](boost::beast::error_code) mutable {
        using boost::beast::websocket::async_teardown;
        async_teardown(role, stream.next_layer(), std::move(handler));
    });
}

}  // namespace platform
