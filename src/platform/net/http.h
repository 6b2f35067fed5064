#pragma once
// HTTP GET for the game: the remote document, the promotion picture, the
// IP-to-country lookup and the reachability probe. Requests complete in the
// engine's Pump phase on the main thread. A transport error or a status
// outside 2xx is a failure, and a failed request never carries a body.
//
//   auto request = http.Get(url);
//   co_await request->Wait();             // inside a routine
//   if (request->ok()) Use(request->body());

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/routine.h"

struct HttpOptions {
    double connectTimeoutSeconds = 10.0;
    double totalTimeoutSeconds = 30.0;
    size_t maxBodyBytes = 8 * 1024 * 1024;
    int maxRedirects = 5;
};

enum class HttpError {
    None,
    BadUrl,   // not an http or https address
    Connect,  // name lookup or connection failed
    Timeout,
    Transport,  // connection lost, TLS failure
    Protocol,   // the server broke HTTP: no status line, garbage, a redirect off http(s)
    TooManyRedirects,
    TooLarge,  // the body went over maxBodyBytes
    Status,    // an answer outside 2xx
    Cancelled,
    Shutdown,  // the client went away first
};

const char* HttpErrorName(HttpError error);

// True for "http://host..." and "https://host..." (scheme in any case) with
// no spaces or control characters.
bool IsHttpUrl(std::string_view url);

class HttpClient;

class HttpRequest {
  public:
    using Callback = std::function<void(const HttpRequest&)>;

    explicit HttpRequest(std::string url) : url_(std::move(url)) {}
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& url() const { return url_; }
    bool done() const { return done_; }
    bool ok() const { return done_ && error_ == HttpError::None; }
    // The status of the last answer received, 0 when none came.
    long status() const { return status_; }
    // Empty unless ok().
    const std::string& body() const { return body_; }
    HttpError error() const { return error_; }
    const std::string& errorText() const { return errorText_; }

    // The request ends as Cancelled at the next pump (if not done by then).
    void Cancel() { cancelRequested_ = true; }
    bool cancelRequested() const { return cancelRequested_; }

    // `co_await request->Wait();` resumes once the request is done. The
    // wait keeps the request alive.
    auto Wait() {
        return WaitUntil([self = shared()] { return !self || self->done(); });
    }

  private:
    friend class HttpClient;
    std::shared_ptr<const HttpRequest> shared() const { return self_.lock(); }

    std::string url_;
    bool done_ = false;
    bool cancelRequested_ = false;
    long status_ = 0;
    std::string body_;
    HttpError error_ = HttpError::None;
    std::string errorText_;
    Callback callback_;
    std::weak_ptr<HttpRequest> self_;
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

class HttpClient {
  public:
    virtual ~HttpClient() = default;

    HttpRequestPtr Get(const std::string& url, HttpRequest::Callback onDone = {});
    HttpRequestPtr Get(const std::string& url, const HttpOptions& options,
                       HttpRequest::Callback onDone = {});

    const HttpOptions& defaultOptions() const { return defaults_; }
    void SetDefaultOptions(const HttpOptions& options) { defaults_ = options; }

    // Requests started and not yet done.
    virtual size_t activeCount() const = 0;

  protected:
    // Starts the transfer of a request whose url passed IsHttpUrl.
    virtual void Start(const HttpRequestPtr& request, const HttpOptions& options) = 0;
    // Refuses a request before it starts; it completes at the next pump.
    virtual void Refuse(const HttpRequestPtr& request, HttpError error, std::string text) = 0;

    // Ends a request: sets its outcome and runs its callback (unless told not
    // to). A failure drops the body whatever the transfer received.
    static void Finish(HttpRequest& request, HttpError error, long status, std::string body,
                       std::string errorText, bool runCallback = true);

  private:
    HttpOptions defaults_;
};
