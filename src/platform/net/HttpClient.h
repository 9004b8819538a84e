#pragma once

#include <boost/asio/ssl/context.hpp>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/HttpResponse.h"
#include "rx/Disposable.h"

namespace platform {

class NetworkThread;

// HTTP GET for http and https addresses (certificates verified, server name sent). The
// exchange runs on the network thread; its end is delivered on the main thread, and the
// time-out runs on the main thread's unscaled clock, so it follows the engine's time.
class HttpClient {
public:
    struct Options {
        // Verifying TLS context for https; none means the system's trust store.
        std::shared_ptr<boost::asio::ssl::context> Tls;
        // The thread to run on; none means the shared network thread.
        NetworkThread* Network = nullptr;
    };

    // Largest body accepted; a longer answer is a transport failure.
    static constexpr std::size_t MAX_BODY_BYTES = 64 * 1024 * 1024;

    // Starts the request; `onDone` runs once on the main thread, unless the returned
    // handle is disposed first (which abandons the request). A time-out of 0 or less
    // means none. An address that is not http or https fails at once (still delivered
    // on the main thread, as a transport failure).
    static rx::Disposable Get(const std::string& url, double timeoutSeconds,
                              std::function<void(const HttpResponse&)> onDone, Options options);
    static rx::Disposable Get(const std::string& url, double timeoutSeconds,
                              std::function<void(const HttpResponse&)> onDone) {
        return Get(url, timeoutSeconds, std::move(onDone), Options{});
    }
};

}  // namespace platform
