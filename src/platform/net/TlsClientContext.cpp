/*
 * Builds the client-side TLS contexts: both factories start from the same peer-verifying context
 * and differ only in the roots they load into it.
 */
#include "platform/net/TlsClientContext.h"

#include <boost/asio/buffer.hpp>

namespace platform {

namespace {
std::shared_ptr<boost::asio::ssl::context> MakeVerifying() {
    auto context = std::make_shared<boost::asio::ssl::context>(boost::asio::ssl::context::tls_client);
    context->set_verify_mode(boost::asio::ssl::verify_peer);
    return context;
}
}  // namespace

std::shared_ptr<boost::asio::ssl::context> TlsClientContext::Default() {
    // Initialisation of a local static is thread-safe, so concurrent first callers share one
    // context.
    static const std::shared_ptr<boost::asio::ssl::context> shared = [] {
        auto context = MakeVerifying();
        context->set_default_verify_paths();
        return context;
    }();
    return shared;
}

std::shared_ptr<boost::asio::ssl::context> TlsClientContext::TrustingOnly(const std::string& certificatePem) {
    auto context = MakeVerifying();
    context->add_certificate_authority(boost::asio::buffer(certificatePem));
    return context;
}

}  // namespace platform
