#pragma once

#include <boost/asio/ssl/context.hpp>
#include <memory>
#include <string>

namespace test_support {

// A self-signed certificate for "localhost" and 127.0.0.1, made once per test process,
// so the fake servers can speak wss and https. Clients trust it only when handed a
// context made from CertificatePem(); the system's trust store rejects it.
class FakeHttpsCertificate {
public:
    static const FakeHttpsCertificate& Instance();

    const std::string& CertificatePem() const { return _certificatePem; }
    // A server context presenting this certificate.
    std::shared_ptr<boost::asio::ssl::context> ServerContext() const;
    // A verifying client context that trusts this certificate only.
    std::shared_ptr<boost::asio::ssl::context> TrustingClientContext() const;

private:
    FakeHttpsCertificate();

    std::string _certificatePem;
    std::string _privateKeyPem;
};

}  // namespace test_support
