#include "platform/net/NetworkThread.h"

#include <openssl/ssl.h>

namespace platform {

NetworkThread::NetworkThread() : _context(1), _work(boost::asio::make_work_guard(_context)) {
    // OpenSSL frees each thread's state when the thread ends, unless its own exit
    // clean-up ran first; initialising it before this object exists orders that clean-up
    // after our join.
    OPENSSL_init_ssl(0, nullptr);
    _thread = std::thread([this] {
        _threadId.store(std::this_thread::get_id());
        _context.run();
    });
}

NetworkThread::~NetworkThread() {
    _work.reset();
    _context.stop();
    if (_thread.joinable()) _thread.join();
}

NetworkThread& NetworkThread::Shared() {
    static NetworkThread shared;
    return shared;
}

}  // namespace platform
