/*
 * Runs HttpClient against small local HTTP and HTTPS servers and checks how each exchange ends:
 * success, an error status, a transport failure, a time-out or silence after disposal. Requests
 * are answered through a callback on the main thread, which gets to run while the fixture pumps
 * frames. Network progress takes real time, but time-outs follow the virtual clock, so tests wait
 * for the server in real time and then move the clock themselves.
 */
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "platform/net/TlsClientContext.h"
#include "support/FakeHttpServer.h"
#include "support/FakeHttpsCertificate.h"
#include "support/FakeWampPeer.h"
#include "support/TestHost.h"

using engine::testing::VirtualSeconds;
using platform::HttpClient;
using platform::HttpResponse;
using test_support::FakeHttpServer;
using Outcome = HttpResponse::Outcome;

namespace {

class HttpClientTest : public engine::testing::EngineTest {
protected:
    // Starts a GET and waits (frames pumped, virtual time frozen) for its end.
    HttpResponse Fetch(const std::string& url, double timeout = 30, HttpClient::Options options = {}) {
        // Empty until the callback ran, which tells "no answer yet" apart from an answer that
        // holds only default values.
        std::optional<HttpResponse> got;
        const auto main = std::this_thread::get_id();
        HttpClient::Get(
            url, timeout,
            [&](const HttpResponse& response) {
                // The network work happens elsewhere, but the answer must be delivered on the
                // thread that called Get, so callbacks can use game state without locks.
                EXPECT_EQ(std::this_thread::get_id(), main);
                got = response;
            },
            options);
        EXPECT_FALSE(got.has_value());  // never answered inside Get
        EXPECT_TRUE(WaitFor([&] { return got.has_value(); }));
        // If the wait failed, a default response is returned so that the caller's checks fail
        // normally instead of reading an empty optional.
        return got.value_or(HttpResponse{});
    }
};

TEST_F(HttpClientTest, GetsTextAndBytes) {
    FakeHttpServer server;
    // The explicit length keeps the bytes from the zero onwards, which would be lost if the
    // literal were taken as a C string.
    const std::string bytes("\x78\xBD\x00\xFF\x01", 5);
    server.Answer("/world_version", 200, "1.0.42", "text/plain");
    server.Answer("/world", 200, bytes);

    const auto text = Fetch(server.BaseUrl() + "/world_version?r=1.5E+38");
    EXPECT_EQ(text.Result, Outcome::Success);
    EXPECT_EQ(text.Status, 200);
    EXPECT_EQ(text.Text(), "1.0.42");

    const auto binary = Fetch(server.BaseUrl() + "/world");
    EXPECT_TRUE(binary.IsSuccess());
    EXPECT_EQ(binary.Bytes(), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    // The target arrives exactly as written, with its query and the unescaped plus sign, while the
    // answer was registered by path alone.
    EXPECT_EQ(server.Targets(), (std::vector<std::string>{"/world_version?r=1.5E+38", "/world"}));
}

TEST_F(HttpClientTest, TellsAnErrorStatusFromATransportFailure) {
    FakeHttpServer server;
    server.Answer("/broken", 500, "database is down", "text/plain");
    server.Drop("/dropped");
    FakeHttpServer secure(true);
    secure.Answer("/ok", 200, "fine");
    const test_support::FakeWampPeer::RefusingPort refusing;
    // For transport failures the status is 0 and the body empty; only an answer with an error
    // status carries the server's own body.
    struct Case {
        std::string url;
        Outcome outcome;
        int status;
        std::string body;
        std::string error;  // a part of the message
    };
    // The list moves through the stages of an exchange: status, missing answer, connect, name
    // lookup, TLS and address parsing. The https address on the plain server's port fails in the
    // handshake because that server does not speak TLS, and the .invalid domain is reserved, so it
    // never resolves.
    const std::vector<Case> cases = {
        {server.BaseUrl() + "/broken", Outcome::HttpError, 500, "database is down", "HTTP 500"},
        {server.BaseUrl() + "/missing", Outcome::HttpError, 404, "not found", "HTTP 404"},
        {server.BaseUrl() + "/dropped", Outcome::TransportError, 0, "", "No complete answer from"},
        {"http://127.0.0.1:" + std::to_string(refusing.Port()) + "/x", Outcome::TransportError, 0, "",
         "Could not connect to 127.0.0.1:"},
        {"http://no-such-host.invalid/x", Outcome::TransportError, 0, "", "Could not resolve host"},
        {"https://localhost:" + std::to_string(server.Port()) + "/broken", Outcome::TransportError, 0, "",
         "TLS handshake with localhost:"},
        {secure.BaseUrl() + "/ok", Outcome::TransportError, 0, "", "certificate verify failed"},
        {"ftp://127.0.0.1/x", Outcome::TransportError, 0, "", "Invalid address 'ftp://127.0.0.1/x'"},
        {"wss://127.0.0.1/x", Outcome::TransportError, 0, "", "Not an HTTP address"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.url);
        HttpClient::Options systemTrust;
        // The system's trusted roots do not include the test certificate, which is what makes the
        // request to the secure server fail in verification.
        systemTrust.Tls = platform::TlsClientContext::Default();
        const auto response = Fetch(test.url, 30, systemTrust);
        EXPECT_EQ(response.Result, test.outcome);
        EXPECT_EQ(response.Status, test.status);
        EXPECT_EQ(response.Body, test.body);
        EXPECT_NE(response.Error.find(test.error), std::string::npos) << response.Error;
    }
}

TEST_F(HttpClientTest, VerifiesHttpsAgainstTheTrustedCertificate) {
    FakeHttpServer secure(true);
    secure.Answer("/world_version", 200, "7");
    HttpClient::Options trusting;
    // Same kind of server as in the failing case; only the trust differs, so success here shows
    // that verification depends on the given context.
    trusting.Tls = test_support::FakeHttpsCertificate::Instance().TrustingClientContext();
    const auto response = Fetch(secure.BaseUrl() + "/world_version", 30, trusting);
    EXPECT_TRUE(response.IsSuccess()) << response.Error;
    EXPECT_EQ(response.Text(), "7");
}

TEST_F(HttpClientTest, GivesUpAfterTheTimeOutOnTheMainThreadClock) {
    FakeHttpServer server;
    server.Silent("/slow");
    std::optional<HttpResponse> got;
    HttpClient::Get(server.BaseUrl() + "/slow", 5, [&](const HttpResponse& response) { got = response; });
    // Waits in real time until the request has reached the server. Moving the clock earlier could
    // let the time-out strike while the client is still connecting.
    ASSERT_TRUE(WaitFor([&] { return server.Targets().size() == 1; }));
    // The two steps straddle the limit: 4.9 seconds is still below 5, and another 0.2 brings the
    // clock to 5.1.
    RunFor(VirtualSeconds{4.9});
    EXPECT_FALSE(got.has_value());
    RunFor(VirtualSeconds{0.2});
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->Result, Outcome::Timeout);
    EXPECT_EQ(got->Error, "No answer from " + server.BaseUrl() + "/slow within 5 seconds");
    RunFor(VirtualSeconds{1});  // the abandoned exchange reports nothing more
}

TEST_F(HttpClientTest, ADisposedRequestNeverAnswers) {
    FakeHttpServer server;
    server.Answer("/x", 200, "late");
    int calls = 0;
    auto request = HttpClient::Get(server.BaseUrl() + "/x", 5, [&](const HttpResponse&) { ++calls; });
    request.Dispose();
    // Six seconds pass the limit of five, so neither the server's answer nor a time-out may reach
    // a disposed request.
    RunFor(VirtualSeconds{6});
    EXPECT_EQ(calls, 0);
}

}  // namespace
