/*
 * Makes a P-256 key and a self-signed certificate in memory with OpenSSL and keeps both as PEM
 * text. The constructor does this once, on the first call of Instance(). ServerContext() then
 * builds a new TLS context from that text on each call, and TrustingClientContext() passes on the
 * certificate without the key.
 */
#include "support/FakeHttpsCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <boost/asio/buffer.hpp>
#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/net/TlsClientContext.h"

namespace test_support {

namespace {

// Takes a free function that returns void, which is why BIO uses BIO_free_all instead of BIO_free.
template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("FakeHttpsCertificate: ") + what);
}

void AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is its own issuer, so it fills both roles.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    Check(ext != nullptr, "extension");
    X509_add_ext(cert, ext, -1);
    // X509_add_ext stored a copy, so this one is still ours to free.
    X509_EXTENSION_free(ext);
}

std::string ToPem(const std::function<int(BIO*)>& write) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    Check(write(bio.get()) == 1, "PEM");
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    // The memory belongs to bio, so it is copied before bio is freed.
    return std::string(data, static_cast<std::size_t>(length));
}

}  // namespace

FakeHttpsCertificate::FakeHttpsCertificate() {
    KeyPtr key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key");
    CertPtr cert(X509_new());
    // The field counts from zero, so 2 means version 3, which extensions need.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Valid from an hour ago, so a clock slightly behind still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7 * 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"),
                               -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    // The signature covers the fields and extensions, so it comes after them all.
    Check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "sign");

    _certificatePem = ToPem([&](BIO* bio) { return PEM_write_bio_X509(bio, cert.get()); });
    _privateKeyPem = ToPem([&](BIO* bio) {
        return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
}

const FakeHttpsCertificate& FakeHttpsCertificate::Instance() {
    // Initialised once even when several threads arrive together.
    static const FakeHttpsCertificate instance;
    return instance;
}

std::shared_ptr<boost::asio::ssl::context> FakeHttpsCertificate::ServerContext() const {
    auto context = std::make_shared<boost::asio::ssl::context>(boost::asio::ssl::context::tls_server);
    context->use_certificate_chain(boost::asio::buffer(_certificatePem));
    context->use_private_key(boost::asio::buffer(_privateKeyPem), boost::asio::ssl::context::pem);
    return context;
}

std::shared_ptr<boost::asio::ssl::context> FakeHttpsCertificate::TrustingClientContext() const {
    return platform::TlsClientContext::TrustingOnly(_certificatePem);
}

}  // namespace test_support
