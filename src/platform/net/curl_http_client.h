#pragma once
// The desktop HTTP client: libcurl's multi interface, driven from the pump
// (no threads). TLS is verified, only http and https are spoken (redirects
// included), redirects are bounded, and every request has connect and total
// time-outs and a body cap.

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/net/http.h"
#include "platform/net/pump_queue.h"

class CurlHttpClient final : public HttpClient {
  public:
    explicit CurlHttpClient(PumpQueue& pump, std::string userAgent = "Trevanta");
    ~CurlHttpClient() override;

    size_t activeCount() const override { return transfers_.size(); }

    // Transfer work; the pump calls it with 0 every frame. A caller that has
    // nothing else to do (a test) may wait up to waitMs for socket activity.
    void Poll(int waitMs = 0);

  protected:
    void Start(const HttpRequestPtr& request, const HttpOptions& options) override;
    void Refuse(const HttpRequestPtr& request, HttpError error, std::string text) override;

  private:
    struct Transfer;
    static size_t OnBody(char* data, size_t size, size_t count, void* user);
    void Complete(Transfer& t, int curlCode);
    void Remove(void* easy);

    PumpQueue& pump_;
    PumpQueue::PollerId poller_ = 0;
    std::string userAgent_;
    void* multi_ = nullptr;
    std::unordered_map<void*, std::unique_ptr<Transfer>> transfers_;
};
