/*
 * Holds the part of an HTTP GET that does not depend on the transport. Get builds the request,
 * checks its address and passes it to the virtual Start or Refuse; the implementation later calls
 * Finish, which records the outcome and runs the callback.
 */
#include "platform/net/http.h"

#include <cctype>

#include "platform/core/debug.h"

const char* HttpErrorName(HttpError error) {
    switch (error) {
        case HttpError::None:
            return "None";
        case HttpError::BadUrl:
            return "BadUrl";
        case HttpError::Connect:
            return "Connect";
        case HttpError::Timeout:
            return "Timeout";
        case HttpError::Transport:
            return "Transport";
        case HttpError::Protocol:
            return "Protocol";
        case HttpError::TooManyRedirects:
            return "TooManyRedirects";
        case HttpError::TooLarge:
            return "TooLarge";
        case HttpError::Status:
            return "Status";
        case HttpError::Cancelled:
            return "Cancelled";
        case HttpError::Shutdown:
            return "Shutdown";
    }
    // Reached only by a value outside the enum, as each enumerator returns above.
    return "Unknown";
}

namespace {
// Only s is lowered, so prefix must already be lower case. The cast matters because tolower is
// undefined for negative char values.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}
}  // namespace

bool IsHttpUrl(std::string_view url) {
    if (url.size() > 8192) return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        // Refuses spaces, line breaks and other ASCII control characters; bytes from 0x80 up pass.
        if (u <= 0x20 || u == 0x7f) return false;
    }
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    // A host must follow: not empty, and not straight into a path or query.
    return !rest.empty() && rest[0] != '/' && rest[0] != '?' && rest[0] != '#';
}

HttpRequestPtr HttpClient::Get(const std::string& url, HttpRequest::Callback onDone) {
    return Get(url, defaults_, std::move(onDone));
}

HttpRequestPtr HttpClient::Get(const std::string& url, const HttpOptions& options,
                               HttpRequest::Callback onDone) {
    auto request = std::make_shared<HttpRequest>(url);
    // The weak link lets Wait and Finish obtain an owning pointer without the request keeping
    // itself alive. It and the callback are set before Start or Refuse can see the request.
    request->self_ = request;
    request->callback_ = std::move(onDone);
    if (!IsHttpUrl(url)) {
        Debug::LogError("HTTP: refused a request that is not an http or https address");
        Refuse(request, HttpError::BadUrl, "not an http or https address");
    } else {
        Start(request, options);
    }
    return request;
}

void HttpClient::Finish(HttpRequest& request, HttpError error, long status, std::string body,
                        std::string errorText, bool runCallback) {
    // The first outcome stands; a later call changes nothing and runs no callback.
    if (request.done_) return;
    request.done_ = true;
    request.error_ = error;
    request.status_ = status;
    request.body_ = error == HttpError::None ? std::move(body) : std::string();
    request.errorText_ = std::move(errorText);
    // The callback may drop the last outside reference to the request.
    auto keep = request.self_.lock();
    // Moved out so that the request no longer holds what the callback captured, even when it is
    // not run; a callback that captured its own request would otherwise keep it alive. All results
    // are set by now, so the callback sees a finished request.
    auto callback = std::move(request.callback_);
    request.callback_ = nullptr;
    if (callback && runCallback) callback(request);
}
