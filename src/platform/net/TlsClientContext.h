#pragma once

#include <boost/asio/ssl/context.hpp>
#include <memory>

namespace platform {

// TLS settings of the client's secure connections: peers are always verified, against
// the system's trust store unless a caller brings its own context (tests trust their
// own fake certificate that way).
class TlsClientContext {
public:
    // The shared context on the system's trust store, made on first use.
    static std::shared_ptr<boost::asio::ssl::context> Default();
    // A verifying context that trusts only the given PEM certificate.
    static std::shared_ptr<boost::asio::ssl::context> TrustingOnly(const std::string& certificatePem);
};

}  // namespace platform
