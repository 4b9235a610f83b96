/*
 * Runs the transfers of ServerMgr against a real HTTP server on the local machine. A test
 * registers routes, starts a transfer and steps the world until the callback has filled an
 * optional, because results are delivered only while frames run. The download methods start their
 * own routine, whereas IeUpload returns one that the caller must start. An error status counts as
 * a failure even though the transfer itself completed. The last test destroys the manager in
 * mid-transfer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ServiceHost.h"
#include "game/services/ServerMgr.h"
#include "sdk/Pump.h"
#include "support/LoopbackHttpServer.h"

namespace game {
namespace {

using sdk_test::LoopbackHttpServer;

// Holds copies of the callback's arguments, since the text arrives by reference and is checked
// after the callback has returned.
struct TextResult {
    HttpRequestCallback result;
    std::string text;
};

class ServerMgrTest : public ::testing::Test {
  protected:
    game_test::ServiceWorld env;
    LoopbackHttpServer server;
    // Declared last, so it is destroyed before the host and the HTTP client it was built with.
    ServerMgr mgr{*env.host, env.http};
};

TEST_F(ServerMgrTest, DownloadFromURLReportsSuccessOnlyForAWholeNonErrorResponse) {
    struct Case {
        const char* name;
        int status;
        const char* body;
        HttpRequestCallback result;
        const char* text;
    };
    // The error rows send a body, yet the callback must receive empty text: an error page is not
    // passed on as data.
    const Case cases[] = {
        {"ok", 200, "hello body", HttpRequestCallback::Success, "hello body"},
        {"no content", 204, "", HttpRequestCallback::Success, ""},
        {"not found", 404, "<html>missing</html>", HttpRequestCallback::Error, ""},
        {"server error", 500, "trace", HttpRequestCallback::Error, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = std::string("/") + c.name;
        // Turns the case name into its own route, for example "not found" into "/not-found".
        std::replace(path.begin(), path.end(), ' ', '-');
        server.Route(path, {c.status, c.body});
        // Stays empty until the callback runs, which is how StepUntil can tell an empty answer
        // from none.
        std::optional<TextResult> got;
        mgr.DownloadFromURL(server.Url(path), [&](HttpRequestCallback r, const std::string& t) {
            got = TextResult{r, t};
        });
        ASSERT_TRUE(sdk_test::StepUntil(env.world, [&] { return got.has_value(); }));
        EXPECT_EQ(got->result, c.result);
        EXPECT_EQ(got->text, c.text);
        EXPECT_EQ(server.lastRequest(path).method, "GET");
    }
}

TEST_F(ServerMgrTest, ConnectionErrorsReportErrorAndTheEmptyText) {
    // Three ways to fail without any response: a port where nobody listens, a scheme that is not
    // fetched, and no address at all.
    const std::string urls[] = {
        "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/x",
        "file:///etc/passwd",  // refused by the client: only http and https are fetched
        "",
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        std::optional<TextResult> got;
        mgr.DownloadFromURL(url, [&](HttpRequestCallback r, const std::string& t) {
            got = TextResult{r, t};
        });
        // Even an address that cannot be fetched is answered through the callback, so a caller
        // waiting for it does not hang.
        ASSERT_TRUE(sdk_test::StepUntil(env.world, [&] { return got.has_value(); }));
        EXPECT_EQ(got->result, HttpRequestCallback::Error);
        EXPECT_EQ(got->text, "");
    }
}

TEST_F(ServerMgrTest, TheCallbackRunsInsideAFrameNeverInsideTheCall) {
    server.Route("/a", {200, "x"});
    bool called = false;
    engine::RoutineHandle handle = mgr.DownloadFromURL(
        server.Url("/a"), [&](HttpRequestCallback, const std::string&) { called = true; });
    // Checked before any frame has run: the routine exists, but the caller's code has not been
    // entered.
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_FALSE(called);
    ASSERT_TRUE(sdk_test::StepUntil(env.world, [&] { return called; }));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(ServerMgrTest, IeUploadPostsTheEncodedFormAndReportsTheResult) {
    server.Route("/up", {200, "stored"});
    server.Route("/denied", {403, "no"});
    ServerForm form;
    form.AddField("name", "Beat Stage");
    // Unescaped, the ampersand and equals sign would split this value into a second field; as %26
    // and %3D it stays one.
    form.AddField("score", "10&20=30");
    // One form serves both uploads, and each request must carry the same body.
    for (auto [path, expected] :
         {std::pair{"/up", HttpRequestCallback::Success}, std::pair{"/denied", HttpRequestCallback::Error}}) {
        SCOPED_TRACE(path);
        std::optional<HttpRequestCallback> got;
        // The call only creates the routine; nothing is sent until the host runs it.
        env.host->StartCoroutine(
            mgr.IeUpload(server.Url(path), form, [&](HttpRequestCallback r) { got = r; }));
        ASSERT_TRUE(sdk_test::StepUntil(env.world, [&] { return got.has_value(); }));
        EXPECT_EQ(*got, expected);
        LoopbackHttpServer::Received received = server.lastRequest(path);
        EXPECT_EQ(received.method, "POST");
        EXPECT_EQ(received.body, "name=Beat%20Stage&score=10%2620%3D30");
        EXPECT_NE(received.head.find("application/x-www-form-urlencoded"), std::string::npos)
            << received.head;
    }
}

TEST_F(ServerMgrTest, DownloadAssetbundleReportsProgressEveryFrameThenHandsOverTheBodyAsData) {
    std::string body(64 * 1024, 'b');
    server.Route("/bundle", {200, body, 0.2});
    std::vector<float> progress;
    std::optional<ServerRequest> done;
    mgr.DownloadAssetbundle(
        server.Url("/bundle"), [&](const ServerRequest& r) { done = r; },
        [&](float f) { progress.push_back(f); });
    ASSERT_TRUE(sdk_test::StepUntil(env.world, [&] { return done.has_value(); }));
    // Without at least one report, the loop below would check nothing.
    ASSERT_FALSE(progress.empty());
    for (size_t i = 0; i < progress.size(); ++i) {
        EXPECT_GE(progress[i], 0.0f);
        EXPECT_LE(progress[i], 1.0f);
        // Progress may stand still between frames but must not go back; the first value has no
        // predecessor to compare with.
        if (i > 0) {
            EXPECT_GE(progress[i], progress[i - 1]);
        }
    }
    EXPECT_TRUE(done->isDone);
    EXPECT_EQ(done->result(), HttpRequestCallback::Success);
    EXPECT_EQ(done->responseCode, 200);
    // The whole 64 KiB body has to arrive, not just the part received at the last progress report.
    EXPECT_EQ(done->text, body);
    EXPECT_EQ(done->downloadProgress, 1.0f);
}

// A request that is done but answered with an error status is not a success.
TEST_F(ServerMgrTest, DownloadImageServerReportsSuccessOnlyForASuccessfulTransfer) {
    // Four bytes, not a real picture: only the transfer is under test. The hex escape ends at P,
    // which is not a hex digit.
    server.Route("/img.png", {200, "\x89PNG"});
    server.Route("/gone.png", {404, "missing"});
    for (auto [path, expected] : {std::pair{"/img.png", HttpRequestCallback::Success},
                                  std::pair{"/gone.png", HttpRequestCallback::Error}}) {
        SCOPED_TRACE(path);
        std::optional<HttpRequestCallback> got;
        // Receives a copy of the request, which the callback gets by reference, so it can be
        // checked afterwards.
        ServerRequest seen;
        mgr.DownloadImageServer(server.Url(path), [&](const ServerRequest& r, HttpRequestCallback c) {
            seen = r;
            got = c;
        });
        ASSERT_TRUE(sdk_test::StepUntil(env.world, [&] { return got.has_value(); }));
        EXPECT_EQ(*got, expected);
        // Holds for the 404 as well, so being done says nothing about success.
        EXPECT_TRUE(seen.isDone);
        EXPECT_EQ(seen.isProtocolError(), expected == HttpRequestCallback::Error);
    }
}

// Uses its own HTTP client instead of the one in the world, so that it can be destroyed while the
// world goes on stepping.
TEST(ServerMgrLifetimeTest, TransfersOfADestroyedManagerEndWithoutCallingBack) {
    game_test::ServiceWorld env;
    LoopbackHttpServer server;
    server.Route("/slow", {200, "late", 0.3});
    int calls = 0;
    // Lives outside the inner block, so the routine can still be watched once the manager is gone.
    engine::RoutineHandle handle;
    {
        auto http = std::make_unique<sdk::HttpClient>(env.queue);
        http->InstallOn(env.world);
        auto mgr = std::make_unique<ServerMgr>(*env.host, *http);
        handle = mgr->DownloadFromURL(server.Url("/slow"),
                                      [&](HttpRequestCallback, const std::string&) { ++calls; });
        env.Frames(1);
        // The manager goes first because it was built on the client.
        mgr.reset();
        http.reset();
    }
    // The routine belongs to the host, which is still alive, so it must come to an end rather than
    // wait forever for a lost client.
    ASSERT_TRUE(sdk_test::StepUntil(env.world, [&] { return !handle.IsRunning(); }));
    // Gives a late callback further frames in which to show up before the count is checked.
    env.Frames(5);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace game
