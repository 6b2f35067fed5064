/*
 * Runs HTTP GETs on one libcurl multi handle, moved on by a poller that the constructor registers
 * with the pump. Start sets up an easy handle and stores its Transfer in transfers_ under that
 * handle; Poll takes out cancelled requests, lets curl work, then passes each finished transfer to
 * Complete and Remove. Outcomes are posted to the pump, so callbacks do not run while Poll is
 * walking transfers_. Only the destructor finishes requests directly, with their callbacks off.
 */
#include "platform/net/curl_http_client.h"

#include <curl/curl.h>

#include <cmath>
#include <mutex>
#include <vector>

#include "platform/core/debug.h"

// Curl holds raw pointers to this object and to its errorBuffer, so it must stay at one address
// until the easy handle is cleaned up. The map owns it through a unique_ptr, so rehashing does not
// move it.
struct CurlHttpClient::Transfer {
    CURL* easy = nullptr;
    HttpRequestPtr request;
    std::string body;
    size_t cap = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Never gives 0, which curl reads as "use the default" or "no limit" for its time-outs. The
// negated test also sends NaN to 1, and the cap of one day (86400000 ms) fits a 32-bit long.
// 0.0004 s rounds up to 1 ms.
long Millis(double seconds) {
    if (!(seconds > 0)) return 1;
    if (seconds > 86400.0) seconds = 86400.0;
    return static_cast<long>(std::ceil(seconds * 1000.0));
}

// CURLE_OK means only that the transfer worked; Complete still judges the HTTP status. A transfer
// aborted by OnBody lands in the default case, and Complete then turns it into TooLarge.
HttpError ErrorOf(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return HttpError::None;
        // The address was checked before curl saw it: these come from the
        // server's answer (a redirect to file://, an HTTP/0.9 or garbage reply).
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_BAD_CONTENT_ENCODING:
            return HttpError::Protocol;
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
            return HttpError::Connect;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::Timeout;
        case CURLE_TOO_MANY_REDIRECTS:
            return HttpError::TooManyRedirects;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpError::TooLarge;
        default:
            return HttpError::Transport;
    }
}
}  // namespace

CurlHttpClient::CurlHttpClient(PumpQueue& pump, std::string userAgent)
    : pump_(pump), userAgent_(std::move(userAgent)) {
    GlobalInit();
    multi_ = curl_multi_init();
    poller_ = pump_.AddPoller([this] { Poll(0); });
}

CurlHttpClient::~CurlHttpClient() {
    // The poller captures this, so it goes before anything it uses is torn down.
    pump_.RemovePoller(poller_);
    std::vector<HttpRequestPtr> left;
    for (auto& [easy, t] : transfers_) {
        // Curl wants this order: detach the easy handle, clean it up, and clean up the multi
        // handle last.
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
        curl_easy_cleanup(t->easy);
        // Holds the request past transfers_.clear(), so it can still be finished below.
        left.push_back(t->request);
    }
    transfers_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    // No callbacks now: whatever they would call into is being torn down.
    for (auto& r : left)
        Finish(*r, HttpError::Shutdown, 0, {}, "the HTTP client was closed", false);
}

size_t CurlHttpClient::OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // body never exceeds cap, so the subtraction cannot wrap, whereas adding n to the size could.
    // With cap 100 and 90 bytes held, a chunk of 10 is taken and one of 11 aborts.
    if (n > t->cap - t->body.size()) {
        // Returning less than given aborts the transfer.
        t->tooLarge = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

void CurlHttpClient::Start(const HttpRequestPtr& request, const HttpOptions& options) {
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->cap = options.maxBodyBytes;
    CURL* easy = curl_easy_init();
    if (!easy) {
        Refuse(request, HttpError::Transport, "could not create a transfer");
        return;
    }
    t->easy = easy;
    // Curl copies string options, so the temporary lifetime of such arguments does not matter;
    // WRITEDATA and ERRORBUFFER below are kept as bare pointers.
    curl_easy_setopt(easy, CURLOPT_URL, request->url().c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS,
                     static_cast<long>(options.maxRedirects < 0 ? 0 : options.maxRedirects));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Millis(options.connectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Millis(options.totalTimeoutSeconds));
    // Refuses at once when the announced length is over the cap; the body
    // callback catches answers that announce none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(options.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlHttpClient::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
    // Keeps curl from using signals for time-outs, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent_.c_str());
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // The loopback is never reached through a proxy.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        // Cleaned up while t still exists, because the handle points into it; t itself is freed on
        // return.
        curl_easy_cleanup(easy);
        Refuse(request, HttpError::Transport, "could not start the transfer");
        return;
    }
    // Moving the unique_ptr leaves the Transfer where it is, so the pointers given to curl stay
    // valid.
    transfers_.emplace(easy, std::move(t));
}

void CurlHttpClient::Refuse(const HttpRequestPtr& request, HttpError error, std::string text) {
    // Captures the request and not the client, so the posted work can still run after the client
    // is gone.
    pump_.Post([request, error, text = std::move(text)]() mutable {
        Finish(*request, error, 0, {}, std::move(text));
    });
}

void CurlHttpClient::Poll(int waitMs) {
    auto* multi = static_cast<CURLM*>(multi_);
    // Cancellations first, so a cancelled request never completes otherwise.
    std::vector<void*> cancelled;
    // Handles are collected first because Remove erases from transfers_, which would invalidate
    // the iterator of this loop.
    for (auto& [easy, t] : transfers_) {
        if (t->request->cancelRequested()) cancelled.push_back(easy);
    }
    for (void* easy : cancelled) {
        auto it = transfers_.find(easy);
        // A copy of the pointer, since Remove destroys the Transfer that holds the other one.
        HttpRequestPtr request = it->second->request;
        Remove(easy);
        pump_.Post([request] { Finish(*request, HttpError::Cancelled, 0, {}, "cancelled"); });
    }
    if (transfers_.empty()) return;
    // Waits only when asked to; the pump passes 0 and goes straight on to the non-blocking
    // perform.
    if (waitMs > 0) curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = transfers_.find(msg->easy_handle);
        if (it == transfers_.end()) continue;
        // Complete must come before Remove: it queries the easy handle and takes the body out of
        // the Transfer, and removing the handle also invalidates msg.
        Complete(*it->second, static_cast<int>(msg->data.result));
        Remove(msg->easy_handle);
    }
}

void CurlHttpClient::Complete(Transfer& t, int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    long status = 0;
    // Stays 0 when no answer arrived, which the BadUrl test below relies on.
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    HttpError error = ErrorOf(code);
    long redirects = 0;
    curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_COUNT, &redirects);
    // An address that passed our check but not curl's, before any answer.
    if (code == CURLE_URL_MALFORMAT && redirects == 0 && status == 0) error = HttpError::BadUrl;
    std::string text;
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        error = HttpError::TooLarge;
        text = "the answer is larger than " + std::to_string(t.cap) + " bytes";
    } else if (error != HttpError::None) {
        text =
            t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(code));
    } else if (status < 200 || status > 299) {
        error = HttpError::Status;
        text = "HTTP status " + std::to_string(status);
    }
    HttpRequestPtr request = t.request;
    // The body is moved, not copied, as the Transfer is about to be destroyed. On failure whatever
    // had arrived is dropped, such as the page sent with a 404.
    std::string body = error == HttpError::None ? std::move(t.body) : std::string();
    pump_.Post([request, error, status, body = std::move(body), text = std::move(text)]() mutable {
        Finish(*request, error, status, std::move(body), std::move(text));
    });
}

// An unknown handle is ignored. Curl lets go of the handle before erase frees the Transfer it
// points into.
void CurlHttpClient::Remove(void* easy) {
    auto it = transfers_.find(easy);
    if (it == transfers_.end()) return;
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
    curl_easy_cleanup(it->second->easy);
    transfers_.erase(it);
}
