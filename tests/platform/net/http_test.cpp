/*
 * Tests the curl client against a local server, and a scripted client without one, with the same
 * rules for success, failure and delivery. Poll moves the transfers forward, but a request
 * normally becomes done and calls back only when Harness::Step runs the pump, so the tests call
 * both or leave one out on purpose. Failed requests are expected to carry one error value and an
 * empty body, even when the server sent some text. The last tests cover held answers and the check
 * of addresses.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "local_http_server.h"
#include "platform/net/curl_http_client.h"
#include "platform/net/scripted_http_client.h"
#include "platform/testing/harness.h"

namespace {
// Pumps frames while the server answers; bounded by a frame count.
bool RunUntilDone(Harness& h, CurlHttpClient& http, const HttpRequest& request,
                  int maxFrames = 2000) {
    for (int i = 0; i < maxFrames && !request.done(); ++i) {
        http.Poll(5);
        h.Step();
    }
    return request.done();
}

int UnusedPort() {
    // Binding to port 0 makes the kernel choose a free port, which getsockname then reads back.
    // The socket never listens, and after the close nothing answers there unless another process
    // takes the port first.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    int port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

struct ServedCase {
    const char* name;
    const char* path;
    HttpOptions options;
    bool ok;
    HttpError error;
    // Zero means that the status is not compared, for endings where no usable status line came.
    long status;
    std::string body;
};

HttpOptions Short(double total, size_t cap = 1024) {
    HttpOptions o;
    o.connectTimeoutSeconds = 2;
    o.totalTimeoutSeconds = total;
    o.maxBodyBytes = cap;
    return o;
}

class CurlHttpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        using S = LocalHttpServer;
        server.Route("/ok", [](int fd, const std::string&, S&) {
            S::Send(fd, S::Answer(200, "OK", "hello world"));
        });
        server.Route("/empty", [](int fd, const std::string&, S&) {
            S::Send(fd, S::Answer(204, "No Content", ""));
        });
        server.Route("/404", [](int fd, const std::string&, S&) {
            S::Send(fd, S::Answer(404, "Not Found", "missing"));
        });
        server.Route("/500", [](int fd, const std::string&, S&) {
            S::Send(fd, S::Answer(500, "Oops", "trace"));
        });
        server.Route("/close", [](int, const std::string&, S&) {});
        server.Route("/cut", [](int fd, const std::string&, S&) {
            // Announces 100 bytes and sends 10, so the close that follows is seen as a broken
            // transfer. The status line did arrive, hence the expected status of 200 beside the
            // error.
            S::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten b");
        });
        // Keeps the connection open without a word until the server is stopped, so only the
        // client's own timeout can end the request.
        server.Route("/stall", [](int, const std::string&, S& s) { s.WaitForStop(); });
        server.Route("/stall-body", [](int fd, const std::string&, S& s) {
            // Five bytes of 50 arrive before the silence; the total timeout must cover the body as
            // well as the wait for the first byte.
            S::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nstart");
            s.WaitForStop();
        });
        server.Route("/big", [](int fd, const std::string&, S&) {
            S::Send(fd, S::Answer(200, "OK", std::string(5000, 'x')));
        });
        server.Route("/big-unannounced", [](int fd, const std::string&, S&) {
            // No Content-Length is sent, so the client can notice the cap only by counting bytes
            // as they arrive, whereas a stated length can be refused before the body.
            S::Send(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(5000, 'y'));
        });
        server.Route("/exact-cap", [](int fd, const std::string&, S&) {
            // Lands on the limit itself: 1024 bytes against a cap of 1024 must pass, since only a
            // larger body is refused.
            S::Send(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(1024, 'z'));
        });
        server.Route("/loop", [](int fd, const std::string&, S&) {
            S::Send(fd, S::Answer(302, "Found", "", "Location: /loop\r\n"));
        });
        // Builds a chain that counts down: /hop5 goes to /hop4 and on to /hop1, which leads to
        // /ok. That is five redirects, the most that are followed, and /hop6 needs one more.
        for (int i = 1; i <= 6; ++i) {
            std::string next = i == 1 ? "/ok" : "/hop" + std::to_string(i - 1);
            // next is captured by value because the handler runs long after this pass of the loop
            // has ended.
            server.Route("/hop" + std::to_string(i), [next](int fd, const std::string&, S&) {
                S::Send(fd, S::Answer(302, "Found", "", "Location: " + next + "\r\n"));
            });
        }
        server.Route("/to-file", [](int fd, const std::string&, S&) {
            // A redirect must not leave HTTP, so the request ends here as a protocol error with
            // the 302 it was given.
            S::Send(fd, S::Answer(302, "Found", "", "Location: file:///etc/passwd\r\n"));
        });
        server.Route("/no-status", [](int fd, const std::string&, S&) {
            S::Send(fd, "Content-Length: 5\r\n\r\nhello");
        });
        server.Route("/garbage", [](int fd, const std::string&, S&) {
            // The length is explicit because a zero byte sits inside the literal and would
            // otherwise end the string there.
            S::Send(fd,
                    std::string("\x01\xff\xfe garbage \x00\x7f", 15) + std::string(200, '\x9c'));
        });
        server.Route("/bad-status", [](int fd, const std::string&, S&) {
            S::Send(fd, "HTTP/1.1 OK-ish maybe\r\n\r\n");
        });
        server.Route("/to-ftp", [](int fd, const std::string&, S&) {
            S::Send(fd, S::Answer(301, "Moved", "", "Location: ftp://127.0.0.1/x\r\n"));
        });
    }

    // Members are destroyed in reverse order, so the pump and the engine under it outlive the
    // client built on them.
    Harness h;
    PumpQueue pump{h.engine()};
    CurlHttpClient http{pump};
    LocalHttpServer server;
};
}  // namespace

TEST_F(CurlHttpTest, AnswersAndFailuresAgainstALocalServer) {
    const std::vector<ServedCase> cases = {
        {"200 with a body", "/ok", Short(5), true, HttpError::None, 200, "hello world"},
        {"204 is a success with no body", "/empty", Short(5), true, HttpError::None, 204, ""},
        {"404", "/404", Short(5), false, HttpError::Status, 404, ""},
        {"500", "/500", Short(5), false, HttpError::Status, 500, ""},
        {"closed before any answer", "/close", Short(5), false, HttpError::Transport, 0, ""},
        {"closed in the middle of the body", "/cut", Short(5), false, HttpError::Transport, 200,
         ""},
        {"stalled before the answer", "/stall", Short(0.3), false, HttpError::Timeout, 0, ""},
        {"stalled in the middle of the body", "/stall-body", Short(0.3), false, HttpError::Timeout,
         200, ""},
        {"announced body over the cap", "/big", Short(5, 1000), false, HttpError::TooLarge, 200,
         ""},
        {"unannounced body over the cap", "/big-unannounced", Short(5, 1000), false,
         HttpError::TooLarge, 200, ""},
        {"a body of exactly the cap", "/exact-cap", Short(5, 1024), true, HttpError::None, 200,
         std::string(1024, 'z')},
        {"redirect loop", "/loop", Short(5), false, HttpError::TooManyRedirects, 302, ""},
        {"five redirects are followed", "/hop5", Short(5), true, HttpError::None, 200,
         "hello world"},
        {"a sixth redirect is not", "/hop6", Short(5), false, HttpError::TooManyRedirects, 302, ""},
        {"redirect to a file", "/to-file", Short(5), false, HttpError::Protocol, 302, ""},
        {"redirect to ftp", "/to-ftp", Short(5), false, HttpError::Protocol, 301, ""},
        {"an answer without a status line", "/no-status", Short(5), false, HttpError::Protocol, 0,
         ""},
        {"garbage", "/garbage", Short(5), false, HttpError::Protocol, 0, ""},
        {"a status line of garbage", "/bad-status", Short(5), false, HttpError::Protocol, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int callbacks = 0;
        auto request =
            http.Get(server.Url(c.path), c.options, [&](const HttpRequest&) { ++callbacks; });
        ASSERT_TRUE(RunUntilDone(h, http, *request));
        EXPECT_EQ(request->ok(), c.ok) << request->errorText();
        EXPECT_EQ(request->error(), c.error)
            << HttpErrorName(request->error()) << ": " << request->errorText();
        if (c.status != 0) {
            EXPECT_EQ(request->status(), c.status);
        }
        // Partial or refused bodies are dropped: /404 sends missing and /stall-body sends start,
        // yet both requests end with an empty body.
        EXPECT_EQ(request->body(), c.body);
        EXPECT_EQ(callbacks, 1);
    }
    EXPECT_EQ(http.activeCount(), 0u);
    // The loop was cut after five redirects: the first request and five more.
    EXPECT_EQ(server.requestCount("/loop"), 6);
}

TEST_F(CurlHttpTest, NothingIsContactedForAddressesThatAreNotHttp) {
    for (const char* url :
         {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "", "http://",
          "https:///path", "http://127.0.0.1/a b", "javascript:alert(1)"}) {
        SCOPED_TRACE(url);
        auto request = http.Get(url);
        EXPECT_FALSE(request->done()) << "refusals arrive through the pump too";
        // No Poll is needed, since a refused address starts no transfer and the answer waits in
        // the pump.
        h.Step();
        ASSERT_TRUE(request->done());
        EXPECT_EQ(request->error(), HttpError::BadUrl);
        EXPECT_TRUE(request->body().empty());
    }
    EXPECT_TRUE(h.LogContains("not an http or https address"));
}

TEST_F(CurlHttpTest, AClosedPortIsAConnectFailure) {
    auto request = http.Get("http://127.0.0.1:" + std::to_string(UnusedPort()) + "/x", Short(2));
    ASSERT_TRUE(RunUntilDone(h, http, *request));
    EXPECT_EQ(request->error(), HttpError::Connect);
}

TEST_F(CurlHttpTest, CompletionsArriveInThePumpNotInsideTheTransferWork) {
    int callbacks = 0;
    auto request = http.Get(server.Url("/ok"), Short(5), [&](const HttpRequest&) { ++callbacks; });
    // Transfer work alone (as a test thread would do) never completes a request.
    for (int i = 0; i < 400 && http.activeCount() > 0; ++i) http.Poll(5);
    // The client has let go of the transfer, yet the result sits in the pump's queue until the
    // next frame.
    EXPECT_EQ(http.activeCount(), 0u);
    EXPECT_FALSE(request->done());
    EXPECT_EQ(callbacks, 0);
    h.Step();
    EXPECT_TRUE(request->ok());
    EXPECT_EQ(callbacks, 1);
}

TEST_F(CurlHttpTest, CancelledRequestsEndAsCancelled) {
    // The 30-second limit and the bound of 10 frames below leave cancelling as the only thing that
    // can end the request in time.
    auto request = http.Get(server.Url("/stall"), Short(30));
    h.Step();
    request->Cancel();
    ASSERT_TRUE(RunUntilDone(h, http, *request, 10));
    EXPECT_EQ(request->error(), HttpError::Cancelled);
}

TEST(CurlHttpShutdown, RequestsStillRunningEndWithoutCallingBack) {
    Harness h;
    PumpQueue pump(h.engine());
    LocalHttpServer server;
    server.Route("/stall", [](int, const std::string&, LocalHttpServer& s) { s.WaitForStop(); });
    int callbacks = 0;
    HttpRequestPtr request;
    {
        // The inner scope destroys the client while the request is running; the pointer declared
        // outside keeps the request readable afterwards.
        CurlHttpClient http(pump);
        request = http.Get(server.Url("/stall"), [&](const HttpRequest&) { ++callbacks; });
        h.Step(2);
    }
    EXPECT_TRUE(request->done());
    EXPECT_EQ(request->error(), HttpError::Shutdown);
    // Runs the pump once more: a callback still queued there would show up now.
    h.Step();
    EXPECT_EQ(callbacks, 0);
}

namespace {
struct Fetcher : Behaviour {
    HttpClient* http = nullptr;
    std::string url;
    std::string result = "pending";
    uint64_t finishedFrame = 0;
    Routine Fetch() {
        // The local keeps the request in the coroutine frame, so its result can be read after the
        // wait.
        auto request = http->Get(url);
        co_await request->Wait();
        result = request->ok() ? request->body()
                               : std::string("failed: ") + HttpErrorName(request->error());
        finishedFrame = Time::frameCount();
    }
    void Start() override { StartRoutine(Fetch()); }
};
}  // namespace

TEST_F(CurlHttpTest, ARoutineAwaitsARequest) {
    auto& f = h.scene().CreateGameObject("Fetcher").AddComponent<Fetcher>();
    // Both fields are set before the first step, because Start, which runs in a later step, begins
    // Fetch and reads them at once.
    f.http = &http;
    f.url = server.Url("/ok");
    for (int i = 0; i < 2000 && f.result == "pending"; ++i) {
        http.Poll(5);
        h.Step();
    }
    EXPECT_EQ(f.result, "hello world");
}

TEST(ScriptedHttp, AnswersByAddressWithTheSameFailureRules) {
    Harness h;
    PumpQueue pump(h.engine());
    ScriptedHttpClient http(pump);
    http.Respond("https://doc.example/.json", 200, "{}");
    http.Respond("https://doc.example/missing", 404, "not here");
    http.Respond("https://doc.example/huge", 200, std::string(100, 'x'));
    http.Fail("https://doc.example/down", HttpError::Timeout);
    HttpOptions small;
    small.maxBodyBytes = 10;

    auto ok = http.Get("https://doc.example/.json");
    auto missing = http.Get("https://doc.example/missing");
    auto huge = http.Get("https://doc.example/huge", small);
    auto down = http.Get("https://doc.example/down");
    auto unknown = http.Get("https://doc.example/unscripted");
    auto bad = http.Get("file:///etc/passwd");
    // Five of the six count: the file address is refused without becoming active, though
    // requests() below still lists it.
    EXPECT_EQ(http.activeCount(), 5u);
    h.Step();
    EXPECT_TRUE(ok->ok());
    EXPECT_EQ(ok->body(), "{}");
    EXPECT_EQ(missing->error(), HttpError::Status);
    EXPECT_EQ(missing->status(), 404);
    EXPECT_TRUE(missing->body().empty());
    EXPECT_EQ(huge->error(), HttpError::TooLarge);
    EXPECT_EQ(down->error(), HttpError::Timeout);
    EXPECT_EQ(unknown->error(), HttpError::Connect);
    EXPECT_EQ(bad->error(), HttpError::BadUrl);
    EXPECT_EQ(http.activeCount(), 0u);
    EXPECT_EQ(http.requests().size(), 6u);
}

TEST(ScriptedHttp, HeldRequestsCompleteInTheOrderReleased) {
    Harness h;
    PumpQueue pump(h.engine());
    ScriptedHttpClient http(pump);
    std::vector<std::string> order;
    for (const char* u : {"http://a.example/1", "http://a.example/2", "http://a.example/3"}) {
        http.Respond(u, 200, u);
        http.Hold(u);
        // The returned pointer is dropped, so the client has to keep the request alive until it is
        // delivered. Each body is its own address, which lets order tell the requests apart.
        http.Get(u, [&](const HttpRequest& r) { order.push_back(r.body()); });
    }
    h.Step(5);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(http.held().size(), 3u);
    http.ReleaseAllInReverse();
    EXPECT_TRUE(order.empty()) << "released requests still arrive through the pump";
    h.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"http://a.example/3", "http://a.example/2",
                                               "http://a.example/1"}));
}

TEST(HttpUrl, AcceptsOnlyHttpAndHttpsWithAHost) {
    struct Case {
        const char* url;
        bool ok;
    };
    // A scheme in any letter case is accepted, but both slashes and a host must follow it, and
    // white space is refused wherever it stands, even at the ends.
    const Case cases[] = {
        {"http://127.0.0.1:8080/self", true},
        {"https://example.com/.json", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"http://", false},
        {"https://", false},
        {"https:///x", false},
        {"https:example.com", false},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {" https://example.com", false},
        {"https://exa mple.com", false},
        {"https://example.com\n", false},
        {"", false},
        {"//example.com", false},
        {"javascript:alert(1)", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsHttpUrl(c.url), c.ok) << c.url;
}
