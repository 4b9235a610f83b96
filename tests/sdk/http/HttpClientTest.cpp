/*
 * Runs the HTTP client against a loopback server. A transfer advances while the client is polled,
 * its answer is then posted to the main thread queue, and the callback runs when that queue is
 * drained; the fixture keeps the two steps apart so that a test can tell in which one a callback
 * ran. Beyond plain answers, the tests pin the limits: body caps, permitted schemes and redirects,
 * refused headers, and silence after a cancel or the client's destruction.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "sdk/MainThreadQueue.h"
#include "sdk/Pump.h"
#include "sdk/http/HttpClient.h"
#include "support/LoopbackHttpServer.h"

namespace sdk_test {
namespace {

// Holds the server, the queue and a client with the default cap. `queue_` has to be declared
// before `http_`: the client is built on the queue, and members are destroyed in reverse order, so
// the client goes first.
class HttpClientTest : public ::testing::Test {
  protected:
    // The response, once the callback ran; records whether it ran inside the queue's drain.
    struct Outcome {
        // Empty until the callback runs, which keeps "no answer yet" apart from an answer that
        // carries an error.
        std::optional<sdk::HttpResponse> response;
        bool ranInsideDrain = false;
    };

    // The callback holds a reference to `outcome`, so the variable must live until the answer has
    // been delivered.
    sdk::HttpClient::Callback Into(Outcome& outcome) {
        return [this, &outcome](const sdk::HttpResponse& r) {
            outcome.response = r;
            outcome.ranInsideDrain = draining_;
        };
    }

    // The flag is up only while the queue runs its callbacks. A callback started from Get, Send or
    // Poll would see it down and be recorded as running outside the drain.
    void Drain() {
        draining_ = true;
        queue_.Drain();
        draining_ = false;
    }

    // Polls and drains until the callback has run.
    sdk::HttpResponse Await(sdk::HttpClient& http, Outcome& outcome) {
        // Polling comes first in each step, so an answer posted by that poll is delivered by the
        // drain right after it. The expectation does not end the test, which is why the return
        // below falls back to a default response instead of reading an empty optional.
        EXPECT_TRUE(RepeatUntil(
            [&] {
                http.Poll();
                Drain();
            },
            [&] { return outcome.response.has_value(); }))
            << "no answer";
        EXPECT_TRUE(outcome.ranInsideDrain) << "the callback ran outside the queue's drain";
        return outcome.response.value_or(sdk::HttpResponse{});
    }

    sdk::HttpResponse Fetch(const std::string& url, double timeoutSeconds = 5) {
        Outcome outcome;
        http_.Get(url, timeoutSeconds, Into(outcome));
        return Await(http_, outcome);
    }

    LoopbackHttpServer server_;
    sdk::MainThreadQueue queue_;
    sdk::HttpClient http_{queue_};
    bool draining_ = false;
};

TEST_F(HttpClientTest, AnswersAreDeliveredOnlyThroughTheQueueWithStatusAndBody) {
    server_.Route("/ok", {200, R"({"a":1})"});
    server_.Route("/boom", {500, "server broke"});

    Outcome outcome;
    http_.Get(server_.Url("/ok"), 5, Into(outcome));
    // Poll until the transfer is finished and posted: still nothing may have run.
    ASSERT_TRUE(RepeatUntil([&] { http_.Poll(); }, [&] { return queue_.pendingCount() > 0; }));
    EXPECT_FALSE(outcome.response) << "the callback ran inside Poll";
    // The client stops counting a transfer once its answer is posted, even though the callback has
    // yet to run.
    EXPECT_EQ(http_.pendingCount(), 0u);
    Drain();
    ASSERT_TRUE(outcome.response);
    EXPECT_TRUE(outcome.ranInsideDrain);
    EXPECT_TRUE(outcome.response->ok());
    EXPECT_EQ(outcome.response->status, 200);
    EXPECT_EQ(outcome.response->body, R"({"a":1})");

    // A server error is still a completed transfer: `transferred()` is true and the body is kept,
    // while `ok()` is false because of the status.
    sdk::HttpResponse error = Fetch(server_.Url("/boom"));
    EXPECT_TRUE(error.transferred()) << error.error;
    EXPECT_FALSE(error.ok());
    EXPECT_EQ(error.status, 500);
    EXPECT_EQ(error.body, "server broke");

    // No route was set for this path, so the server's own 404 comes back as an ordinary status.
    EXPECT_EQ(Fetch(server_.Url("/missing")).status, 404);
}

TEST_F(HttpClientTest, TransfersThatCannotCompleteReportAnErrorWithNoStatusAndNoBody) {
    // The delay of 60 seconds lies far beyond the 0.3 second time-out used below, so the time-out
    // is what ends this transfer.
    server_.Route("/slow", {200, "late", /*delaySeconds=*/60});
    struct Case {
        const char* name;
        std::string url;
        double timeoutSeconds;
    };
    const std::vector<Case> cases = {
        {"nothing listens", "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/x", 5},
        {"slower than the time-out", server_.Url("/slow"), 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sdk::HttpResponse r = Fetch(c.url, c.timeoutSeconds);
        EXPECT_FALSE(r.transferred());
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.body, "");
    }
}

TEST_F(HttpClientTest, ABodyOverTheCapFailsTheTransferWhetherOrNotItsLengthIsAnnounced) {
    struct Case {
        size_t cap;
        size_t bodyBytes;
        bool sendLength;
        bool accepted;
    };
    constexpr size_t kMiB = sdk::HttpClient::kDefaultMaxBodyBytes;
    // A body of exactly the cap passes and one byte more fails: 1000 against 1001, and the same
    // step at the default cap. With no announced length the client can't refuse up front and has
    // to notice while the bytes arrive, so those rows check a different path to the same result.
    const std::vector<Case> cases = {
        {1000, 1000, true, true},      {1000, 1001, true, false},      {1000, 1000, false, true},
        {1000, 1001, false, false},    {1000, 100000, false, false},   {kMiB, kMiB, true, true},
        {kMiB, kMiB + 1, true, false}, {kMiB, kMiB + 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cap " + std::to_string(c.cap) + ", body " + std::to_string(c.bodyBytes) +
                     (c.sendLength ? ", with length" : ", without length"));
        // The cap is given at construction, so each case needs its own client. It shares the
        // fixture's queue, which lets Drain deliver its answers too.
        sdk::HttpClient http(queue_, c.cap);
        server_.Route("/body", {200, std::string(c.bodyBytes, 'x'), 0, c.sendLength});
        Outcome outcome;
        http.Get(server_.Url("/body"), 10, Into(outcome));
        sdk::HttpResponse r = Await(http, outcome);
        EXPECT_EQ(r.ok(), c.accepted) << r.error;
        if (c.accepted) {
            EXPECT_EQ(r.body.size(), c.bodyBytes);
        } else {
            // The message names the cap in force, for example "larger than 1000", so this also
            // shows that the transfer failed for its size and not for some other reason.
            EXPECT_NE(r.error.find("larger than " + std::to_string(c.cap)), std::string::npos) << r.error;
            EXPECT_EQ(r.body, "") << "no half body is handed on";
        }
    }
}

TEST_F(HttpClientTest, ARequestCanLowerTheCapButNotRaiseIt) {
    server_.Route("/body", {200, std::string(600, 'x')});
    sdk::HttpClient http(queue_, 1000);
    // The body has 600 bytes and the client's cap is 1000. A request cap of 500 is lower and fails
    // the transfer; 5000 leaves the client's cap in charge; 0 sets no limit of the request's own,
    // since otherwise 600 bytes would not pass.
    for (auto [requestCap, accepted] :
         std::vector<std::pair<size_t, bool>>{{500, false}, {5000, true}, {0, true}}) {
        SCOPED_TRACE(requestCap);
        sdk::HttpRequest request;
        request.url = server_.Url("/body");
        request.maxBodyBytes = requestCap;
        Outcome outcome;
        http.Send(request, Into(outcome));
        EXPECT_EQ(Await(http, outcome).ok(), accepted);
    }
    // The 600 bytes above fit under 1000 and 5000 alike, so they can't show which cap was used. A
    // body of 1500 fits only under the requested 5000, and its failure proves that the client's
    // 1000 still holds.
    server_.Route("/big", {200, std::string(1500, 'x')});
    sdk::HttpRequest raise;
    raise.url = server_.Url("/big");
    raise.maxBodyBytes = 5000;
    Outcome outcome;
    http.Send(raise, Into(outcome));
    EXPECT_FALSE(Await(http, outcome).ok());
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAddressesAreFetchedAndRefusalsStillArriveThroughTheQueue) {
    const std::string port = std::to_string(server_.port());
    // Covers other schemes, addresses with no scheme, an address with no host and an empty string.
    // Those with a port name the running server, so a request that slipped through could really
    // arrive there.
    const std::vector<std::string> refused = {
        "file:///etc/passwd",
        "ftp://127.0.0.1:" + port + "/x",
        "dict://127.0.0.1:" + port + "/x",
        "gopher://127.0.0.1:" + port + "/x",
        "telnet://127.0.0.1:" + port,
        "127.0.0.1:" + port + "/x",
        "//127.0.0.1:" + port + "/x",
        "javascript:alert(1)",
        "http://",
        "",
    };
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(sdk::HttpClient::IsAllowedUrl(url));
        Outcome outcome;
        http_.Get(url, 5, Into(outcome));
        // A refusal needs no network, yet it must not be answered inside the call: callers can
        // rely on Get returning before their callback runs.
        EXPECT_FALSE(outcome.response) << "answered inside Get";
        sdk::HttpResponse r = Await(http_, outcome);
        EXPECT_NE(r.error.find("refused"), std::string::npos) << r.error;
        EXPECT_EQ(r.status, 0);
    }
    // The count is taken after the whole list, so it covers each refused address that ends in /x.
    EXPECT_EQ(server_.requestCount("/x"), 0) << "a refused address reached the network";
    EXPECT_TRUE(sdk::HttpClient::IsAllowedUrl("http://127.0.0.1:" + port + "/x"));
    EXPECT_TRUE(sdk::HttpClient::IsAllowedUrl("https://example.org/config.json"));
    EXPECT_TRUE(sdk::HttpClient::IsAllowedUrl("HTTP://127.0.0.1/x")) << "scheme letter case does not matter";
}

TEST_F(HttpClientTest, RedirectsAreFollowedOnlyToHttpAddresses) {
    server_.Route("/target", {200, "arrived"});
    server_.Route("/to-http", {302, "", 0, true, {{"Location", server_.Url("/target")}}});
    server_.Route("/to-file", {302, "", 0, true, {{"Location", "file:///etc/passwd"}}});

    sdk::HttpResponse followed = Fetch(server_.Url("/to-http"));
    EXPECT_TRUE(followed.ok()) << followed.error;
    EXPECT_EQ(followed.body, "arrived");

    // The first answer is an ordinary 302, but a forbidden target turns the whole transfer into an
    // error instead of handing that 302 to the caller.
    sdk::HttpResponse refused = Fetch(server_.Url("/to-file"));
    EXPECT_FALSE(refused.transferred());
    EXPECT_NE(refused.error.find("refused"), std::string::npos) << refused.error;
}

TEST_F(HttpClientTest, AGetFollowsRedirectsOnlyToHttpsOrWithinItsOriginAndAPostFollowsNone) {
    server_.Route("/target", {200, "arrived"});
    // "localhost" and "127.0.0.1" reach the same server but are different hosts.
    const std::string otherHost = "http://localhost:" + std::to_string(server_.port()) + "/target";
    server_.Route("/to-other-host", {302, "", 0, true, {{"Location", otherHost}}});
    sdk::HttpResponse refused = Fetch(server_.Url("/to-other-host"));
    EXPECT_FALSE(refused.transferred());
    EXPECT_NE(refused.error.find("refused"), std::string::npos) << refused.error;
    // This count must be zero before the loop below, which uses the same counter to show that no
    // POST reached the target.
    EXPECT_EQ(server_.requestCount("/target"), 0);

    for (int status : {301, 302, 303, 307, 308}) {
        SCOPED_TRACE(status);
        // Setting the route again replaces the answer for the same path, so each pass meets its
        // own redirect status.
        server_.Route("/upload", {status, "", 0, true, {{"Location", server_.Url("/target")}}});
        sdk::HttpRequest post;
        post.method = sdk::HttpMethod::Post;
        post.url = server_.Url("/upload");
        post.body = "records";
        Outcome outcome;
        http_.Send(post, Into(outcome));
        sdk::HttpResponse answer = Await(http_, outcome);
        // For a POST the redirect is itself the answer: the caller receives the 3xx status as a
        // completed transfer that is not ok, and the body is not sent on.
        EXPECT_TRUE(answer.transferred()) << answer.error;
        EXPECT_EQ(answer.status, status);
        EXPECT_FALSE(answer.ok());
        EXPECT_EQ(server_.requestCount("/target"), 0) << "the POST followed the redirect";
    }
}

TEST(HttpRedirectRule, OnlyHttpsOrTheSameSchemeHostAndPortAreFollowed) {
    struct Case {
        const char* from;
        const char* to;
        bool safe;
    };
    // An https target is accepted on any host, while a plain http target must match in scheme,
    // host and port. A missing port counts as the default one, so port 80 written out equals none,
    // but 8080 is a different origin. Going from https down to http is refused even on the same
    // host.
    const Case cases[] = {
        {"http://a.example/x", "http://a.example/y", true},
        {"http://a.example/x", "https://b.example/y", true},
        {"https://a.example/x", "https://b.example/y", true},
        {"https://a.example/x", "http://a.example/y", false},
        {"http://a.example/x", "http://b.example/y", false},
        {"http://a.example/x", "http://a.example:8080/y", false},
        {"http://a.example:80/x", "http://a.example/y", true},
        {"http://a.example/x", "file:///etc/passwd", false},
        {"http://a.example/x", "ftp://a.example/y", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sdk::HttpClient::IsSafeRedirect(c.from, c.to), c.safe) << c.from << " -> " << c.to;
}

TEST_F(HttpClientTest, PostSendsItsBodyAndHeadersAndHeadersWithLineBreaksAreRefused) {
    server_.Route("/upload", {200, "stored"});
    sdk::HttpRequest post;
    post.method = sdk::HttpMethod::Post;
    post.url = server_.Url("/upload");
    post.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    post.body = "score=60&level=2";
    Outcome outcome;
    http_.Send(post, Into(outcome));
    EXPECT_EQ(Await(http_, outcome).body, "stored");
    LoopbackHttpServer::Received received = server_.lastRequest("/upload");
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.body, "score=60&level=2");
    EXPECT_NE(received.head.find("Content-Type: application/x-www-form-urlencoded"), std::string::npos);

    // A line break would end the header and let the rest of the value pass as a header of its own.
    // CR and LF are each tried alone as well as together.
    for (const char* value : {"a\r\nX-Injected: 1", "a\nb", "a\rb"}) {
        // Copied from the request that has just succeeded, so the header value is the only thing
        // that can cause the refusal.
        sdk::HttpRequest bad = post;
        bad.headers = {{"X-Note", value}};
        Outcome refused;
        http_.Send(bad, Into(refused));
        EXPECT_NE(Await(http_, refused).error.find("refused"), std::string::npos);
    }
    // Just the first, valid POST was received; the three bad ones were stopped before anything was
    // sent.
    EXPECT_EQ(server_.requestCount("/upload"), 1);
}

TEST_F(HttpClientTest, CancelledTransfersAndThoseOfADestroyedClientNeverCallBack) {
    server_.Route("/slow", {200, "late", /*delaySeconds=*/60});
    server_.Route("/ok", {200, "fine"});
    int calls = 0;
    auto count = [&](const sdk::HttpResponse&) { ++calls; };

    auto id = http_.Get(server_.Url("/slow"), 30, count);
    EXPECT_EQ(http_.pendingCount(), 1u);
    http_.Cancel(id);
    http_.Cancel(id + 1000);  // unknown: ignored
    EXPECT_EQ(http_.pendingCount(), 0u);
    {
        // One poll lets the transfer start before the block ends, so the client is destroyed with
        // work under way while the queue it posts to lives on.
        sdk::HttpClient doomed(queue_);
        doomed.Get(server_.Url("/slow"), 30, count);
        doomed.Poll();
    }
    // A later transfer on the same queue still completes, and nothing else arrives with it.
    EXPECT_EQ(Fetch(server_.Url("/ok")).body, "fine");
    // Extra rounds after the good answer give a stray callback time to show itself; without them a
    // late one would go unnoticed.
    for (int i = 0; i < 20; ++i) {
        http_.Poll();
        Drain();
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, InstalledOnAWorldTransfersCompleteByFramesAlone) {
    server_.Route("/ok", {200, "by frames"});
    engine::World world;
    // With the client and the queue both installed, stepping the world does the polling and the
    // draining, so this test calls neither by hand.
    http_.InstallOn(world);
    queue_.InstallOn(world);
    std::string body;
    http_.Get(server_.Url("/ok"), 5, [&](const sdk::HttpResponse& r) { body = r.body; });
    EXPECT_TRUE(StepUntil(world, [&] { return !body.empty(); }));
    EXPECT_EQ(body, "by frames");
}

TEST_F(HttpClientTest, ProgressIsKnownOnlyForRunningTransfersWithAnAnnouncedLength) {
    server_.Route("/slow", {200, "late", /*delaySeconds=*/60});
    // A null callback is accepted here, as only the id matters. The server holds its answer back
    // for 60 seconds, so the transfer is still waiting when progress is asked for.
    auto id = http_.Get(server_.Url("/slow"), 30, nullptr);
    http_.Poll();
    EXPECT_FALSE(http_.DownloadProgress(id)) << "no length is known before the answer";
    EXPECT_FALSE(http_.DownloadProgress(id + 1));
    http_.Cancel(id);
    // A cancelled id is treated like one never handed out: no progress, and no error.
    EXPECT_FALSE(http_.DownloadProgress(id));
}

}  // namespace
}  // namespace sdk_test
