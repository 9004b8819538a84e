#pragma once

#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <memory>
#include <thread>

namespace platform {

// The one thread on which every socket of the client does its work. Events of the
// network clients are raised here; whoever needs them elsewhere moves them on itself.
class NetworkThread {
public:
    NetworkThread();
    ~NetworkThread();
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    // The process-wide network thread, started on first use and stopped at exit.
    static NetworkThread& Shared();

    boost::asio::io_context& Context() { return _context; }
    bool IsNetworkThread() const { return std::this_thread::get_id() == _threadId.load(); }

private:
    boost::asio::io_context _context;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> _work;
    std::atomic<std::thread::id> _threadId;
    std::thread _thread;
};

}  // namespace platform
