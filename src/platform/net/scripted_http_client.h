#pragma once
// The headless HTTP client: tests script the answer for each address, hold
// requests back and release them in any order. Every request is recorded.
// The same rules as on the desktop apply to scripted answers: a status
// outside 2xx or a body over the cap is a failure with an empty body.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/http.h"
#include "platform/net/pump_queue.h"

class ScriptedHttpClient final : public HttpClient {
  public:
    explicit ScriptedHttpClient(PumpQueue& pump) : pump_(pump) {}

    // The answer to every later GET of exactly this address.
    void Respond(const std::string& url, long status, std::string body);
    // A transport failure (Connect, Timeout, Transport, TooManyRedirects...).
    void Fail(const std::string& url, HttpError error);
    // Requests for this address wait until released.
    void Hold(const std::string& url);
    void Forget(const std::string& url);

    // Held requests in the order they were made.
    std::vector<std::string> held() const;
    // Releases the held request at index (its scripted answer, or a failure
    // if there is none); false when there is no such request.
    bool ReleaseAt(size_t index);
    void ReleaseAll();
    void ReleaseAllInReverse();

    // Every address requested, in order (refused ones included).
    const std::vector<std::string>& requests() const { return requests_; }
    size_t activeCount() const override;

  protected:
    void Start(const HttpRequestPtr& request, const HttpOptions& options) override;
    void Refuse(const HttpRequestPtr& request, HttpError error, std::string text) override;

  private:
    struct Script {
        bool fail = false;
        HttpError error = HttpError::None;
        long status = 200;
        std::string body;
        bool hold = false;
        bool answered = false;
    };
    struct Pending {
        HttpRequestPtr request;
        size_t cap;
    };
    void Answer(const HttpRequestPtr& request, size_t cap);

    PumpQueue& pump_;
    std::map<std::string, Script> scripts_;
    std::vector<Pending> held_;
    std::vector<std::string> requests_;
    std::shared_ptr<size_t> inFlight_ = std::make_shared<size_t>(0);
};
