// The curl client against a real server on loopback: replies, errors, time-outs, TLS, aborts and caps.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/net/curl_http_client.h"
#include "engine/net/null_http_client.h"
#include "engine/prefs/temp_dir.h"
#include "loopback_server.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::HttpOptions;
using platform::HttpRequest;

// Runs CurlHttpClient against a LoopbackServer in the same process, so the tests need no outside
// network. Get starts a transfer and returns a shared request; Poll and WaitForPending move
// transfers on, and the request then reports status, body and error. Timing checks use the steady
// clock with wide margins, since real sockets and threads are involved. The TLS test makes its own
// certificate, and the last test covers the client that refuses everything.
double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class CurlClientTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a server
    // that did not start.
    void SetUp() override { ASSERT_TRUE(server_.Running()); }

    // Polls like the frame loop until the request is done, with a bound so a fault cannot hang the test.
    static void PollUntilDone(platform::HttpClient& client, const HttpRequest& request) {
        const auto start = Clock::now();
        // Giving up after 10 s is silent, so callers must assert IsDone before they read the
        // reply.
        while (!request.IsDone() && SecondsSince(start) < 10.0) {
            client.WaitForPending(0.05);
            client.Poll();
        }
    }

    test_support::LoopbackServer server_;
};

struct ReplyCase {
    const char* path;
    long status;
    const char* body;
    const char* error;  // empty: success
};

TEST_F(CurlClientTest, RepliesCarryStatusBodyAndHttpErrors) {
    // The 302 case has a status outside 200 to 299 and still no error, which separates a redirect
    // from a failure such as the 404.
    const ReplyCase cases[] = {
        {"/hello", 200, "hello, starhold", ""},
        {"/missing", 404, "no such page", "HTTP 404"},
        {"/moved", 302, "", ""},  // redirects are reported, not followed
    };
    engine::CurlHttpClient client;
    for (const ReplyCase& c : cases) {
        auto request = client.Get(server_.Url(c.path));
        PollUntilDone(client, *request);
        ASSERT_TRUE(request->IsDone()) << c.path;
        EXPECT_EQ(request->Status(), c.status) << c.path;
        EXPECT_EQ(request->Body(), c.body) << c.path;
        EXPECT_EQ(request->Error(), c.error) << c.path;
        EXPECT_EQ(request->HasError(), std::string(c.error) != "") << c.path;
        EXPECT_FALSE(request->TimedOut());
    }
    EXPECT_FALSE(client.HasPending());
}

TEST_F(CurlClientTest, ManyTransfersAtOnceEachGetTheirOwnReply) {
    constexpr int kTransfers = 24;
    // The test waits until all 24 requests are held at once. Each held request keeps a server
    // worker busy, so with fewer workers the count could not be reached and the loop below would
    // run into its limit.
    static_assert(kTransfers <= test_support::LoopbackServer::kWorkers);
    engine::CurlHttpClient client;
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (int i = 0; i < kTransfers; ++i) {
        requests.push_back(client.Get(server_.Url("/held?n=" + std::to_string(i))));
    }
    // The server holds its replies until released: every transfer is in flight at once, and none can
    // finish before the checks below, however the machine schedules the server.
    const auto start = Clock::now();
    // WaitForPending is called here to drive the transfers, since the requests reach the server
    // only while the client gets to run. The 10 s bound turns a stuck transfer into a failed check
    // instead of a hang.
    while (server_.Held() < kTransfers && SecondsSince(start) < 10.0) {
        client.WaitForPending(0.01);
    }
    EXPECT_EQ(server_.Held(), kTransfers);
    EXPECT_TRUE(client.HasPending());
    for (const auto& request : requests) {
        EXPECT_FALSE(request->IsDone());
    }
    // Must come before the long wait: until the replies are released no transfer can finish, and
    // the wait would use up its full 10 s.
    server_.Release();
    client.WaitForPending(10.0);
    EXPECT_FALSE(client.HasPending());
    for (int i = 0; i < kTransfers; ++i) {
        ASSERT_TRUE(requests[i]->IsDone());
        // Each reply repeats the number from its own URL, so replies delivered to the wrong
        // request would show up here.
        EXPECT_EQ(requests[i]->Body(), "held " + std::to_string(i));
        EXPECT_EQ(requests[i]->Error(), "");
    }
}

TEST_F(CurlClientTest, RefusedConnectionIsATransportError) {
    engine::CurlHttpClient client;
    auto request = client.Get("http://127.0.0.1:" + std::to_string(test_support::UnusedPort()) + "/");
    PollUntilDone(client, *request);
    ASSERT_TRUE(request->IsDone());
    EXPECT_TRUE(request->HasError());
    EXPECT_NE(request->Error().find("Couldn't connect to server"), std::string::npos) << request->Error();
    // No reply arrived, so there is no HTTP status to report and it stays 0.
    EXPECT_EQ(request->Status(), 0);
    EXPECT_FALSE(request->TimedOut());
}

TEST_F(CurlClientTest, SlowServerTimesOutWithoutBlockingPoll) {
    engine::CurlHttpClient client;
    const auto start = Clock::now();
    HttpOptions options;
    // Shorter than the server's delay but longer than the 0.25 s allowed below for Get and Poll,
    // so a call that blocked until the time-out would break that bound.
    options.timeout_seconds = 0.3;
    auto request = client.Get(server_.Url("/slow"), options);
    client.Poll();
    EXPECT_FALSE(request->IsDone());
    EXPECT_LT(SecondsSince(start), 0.25) << "Get and Poll must not wait for the reply";
    // The 5 s are an upper limit. The wait returns once nothing is pending, here soon after the
    // 0.3 s time-out.
    client.WaitForPending(5.0);
    ASSERT_TRUE(request->IsDone());
    EXPECT_TRUE(request->TimedOut());
    EXPECT_NE(request->Error().find("Timeout was reached"), std::string::npos) << request->Error();
    EXPECT_LT(SecondsSince(start), 2.0) << "the 3 s handler must not be waited for";
}

TEST_F(CurlClientTest, WaitForPendingReturnsAtItsLimit) {
    engine::CurlHttpClient client;
    auto request = client.Get(server_.Url("/slow"));
    const auto start = Clock::now();
    client.WaitForPending(0.2);
    EXPECT_FALSE(request->IsDone());
    // Slightly under the requested 0.2 s, to leave room for rounding in timers. The upper bound
    // below is loose for busy machines but still well short of the 3 s reply.
    EXPECT_GE(SecondsSince(start), 0.19);
    EXPECT_LT(SecondsSince(start), 1.5);
}

TEST_F(CurlClientTest, AbortEndsTheTransferAtOnce) {
    engine::CurlHttpClient client;
    auto request = client.Get(server_.Url("/slow"));
    client.Poll();
    // Takes effect inside the call: the request is done and the client has nothing pending before
    // the next Poll.
    request->Abort();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "aborted");
    EXPECT_FALSE(client.HasPending());
    request->Abort();  // a second abort changes nothing
    EXPECT_EQ(request->Error(), "aborted");
    // Polling with the aborted transfer already removed must be harmless, and the request that
    // follows shows that the client still works.
    client.Poll();

    auto after = client.Get(server_.Url("/hello"));  // the client stays usable
    PollUntilDone(client, *after);
    EXPECT_EQ(after->Body(), "hello, starhold");
}

TEST_F(CurlClientTest, ClosingTheClientAbortsWhatIsStillRunning) {
    // Declared outside the block so that the request outlives its client. Destroying the client
    // has to finish the request, or its holder would wait for a result that cannot come.
    std::shared_ptr<HttpRequest> request;
    {
        engine::CurlHttpClient client;
        request = client.Get(server_.Url("/slow"));
    }
    EXPECT_TRUE(request->IsDone());
    EXPECT_TRUE(request->HasError());
    request->Abort();  // safe after the client is gone
}

TEST_F(CurlClientTest, BodiesOverTheCapFailWithOrWithoutALength) {
    engine::CurlHttpConfig config;
    config.max_body_bytes = 100000;
    engine::CurlHttpClient client(config);
    struct CapCase {
        std::string path;
        bool ok;
    };
    // The cap is inclusive: 100000 bytes pass and 100001 fail. The /stream replies come without a
    // length, so for them the limit can only be applied to the bytes as they arrive.
    const CapCase cases[] = {{"/big?bytes=100000", true},
                             {"/big?bytes=100001", false},
                             {"/stream?bytes=100000", true},
                             {"/stream?bytes=300000", false}};
    for (const CapCase& c : cases) {
        auto request = client.Get(server_.Url(c.path));
        PollUntilDone(client, *request);
        ASSERT_TRUE(request->IsDone()) << c.path;
        if (c.ok) {
            EXPECT_EQ(request->Error(), "") << c.path;
            EXPECT_EQ(request->Body().size(), 100000U) << c.path;
        } else {
            EXPECT_EQ(request->Error(), "reply body larger than 100000 bytes") << c.path;
            // What was received before the cap struck is dropped, so callers do not get a cut-off
            // body.
            EXPECT_TRUE(request->Body().empty()) << c.path;
        }
    }
}

TEST_F(CurlClientTest, HttpsToAPlainServerIsATlsError) {
    engine::CurlHttpClient client;
    // The server was started without a certificate and speaks plain HTTP, so the handshake fails
    // before any request is sent.
    auto request = client.Get(server_.Url("/hello", "https"));
    PollUntilDone(client, *request);
    ASSERT_TRUE(request->IsDone());
    EXPECT_TRUE(request->HasError());
    EXPECT_NE(request->Error().find("SSL"), std::string::npos) << request->Error();
    EXPECT_EQ(request->Body(), "");
}

TEST_F(CurlClientTest, OnlyHttpAndHttpsAreFetched) {
    engine::CurlHttpClient client;
    // curl itself can support file and ftp URLs, so refusing them is up to the client. The other
    // two entries, one malformed and one empty, must also end as failed requests and not stay
    // pending.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "not a url at all", ""}) {
        auto request = client.Get(url);
        PollUntilDone(client, *request);
        ASSERT_TRUE(request->IsDone()) << url;
        EXPECT_TRUE(request->HasError()) << url;
        EXPECT_EQ(request->Body(), "") << url;
    }
}

// A self-signed certificate must be refused unless the client was told to trust it.
TEST(CurlClientTlsTest, VerifiesTheServerCertificate) {
    // The certificate comes from the command line tool, so without it the test is skipped, not
    // failed.
    if (std::system("openssl version >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "openssl is not installed";
    }
    // Declared before the server, so it is destroyed after it and the certificate files exist for
    // as long as the server runs.
    test_support::ScratchDir dir;
    const std::string cert = (dir.Path() / "cert.pem").string();
    const std::string key = (dir.Path() / "key.pem").string();
    // The address is listed as a subject alternative name because the client connects by IP and
    // the host check needs a match. The -nodes option leaves the key without a passphrase, so it
    // can be loaded without a prompt.
    const std::string make_cert =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
        key + "' -out '" + cert + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(make_cert.c_str()), 0);
    test_support::LoopbackServer server(cert, key);
    ASSERT_TRUE(server.Running());

    // Uses the default configuration. A self-signed certificate has no chain to a known authority,
    // so verification has to fail.
    engine::CurlHttpClient system_trust;
    auto refused = system_trust.Get(server.Url("/hello", "https"));
    system_trust.WaitForPending(10.0);
    ASSERT_TRUE(refused->IsDone());
    EXPECT_TRUE(refused->HasError());
    EXPECT_NE(refused->Error().find("certificate"), std::string::npos) << refused->Error();

    engine::CurlHttpConfig config;
    // The certificate signed itself, so naming it as the CA file makes it its own trust root.
    config.ca_file = cert;
    engine::CurlHttpClient trusting(config);
    auto accepted = trusting.Get(server.Url("/hello", "https"));
    trusting.WaitForPending(10.0);
    ASSERT_TRUE(accepted->IsDone());
    EXPECT_EQ(accepted->Error(), "");
    EXPECT_EQ(accepted->Body(), "hello, starhold");

    // Trusting the certificate does not switch off the host-name check.
    auto wrong_host = trusting.Get("https://localhost:" + std::to_string(server.Port()) + "/hello");
    trusting.WaitForPending(10.0);
    ASSERT_TRUE(wrong_host->IsDone());
    EXPECT_TRUE(wrong_host->HasError()) << "localhost is not in the certificate";
}

TEST(NullHttpClientTest, FailsEveryRequestAtOnce) {
    engine::NullHttpClient client;
    // Names under .invalid are reserved and do not resolve, so the URL could not succeed even if a
    // request were sent.
    auto request = client.Get("https://example.invalid/");
    // Done straight after Get, with no Poll: code that waits for a reply also ends when there is
    // no network client.
    EXPECT_TRUE(request->IsDone());
    EXPECT_TRUE(request->HasError());
    EXPECT_EQ(request->Error(), engine::NullHttpClient::kError);
    EXPECT_EQ(request->Status(), 0);
    EXPECT_FALSE(client.HasPending());
}

}  // namespace
