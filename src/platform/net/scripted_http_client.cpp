/*
 * Answers requests from a table of scripts keyed by address and hands each outcome to the pump
 * queue, so no request finishes inside the call that started it. Start parks a request in held_ or
 * passes it to Answer, and releases go through Answer as well. The script's answer is therefore
 * read at release, and may be set or changed while the request waits.
 */
#include "platform/net/scripted_http_client.h"

#include <algorithm>

void ScriptedHttpClient::Respond(const std::string& url, long status, std::string body) {
    Script& s = scripts_[url];
    s.fail = false;
    s.error = HttpError::None;
    s.status = status;
    s.body = std::move(body);
    s.answered = true;
}

void ScriptedHttpClient::Fail(const std::string& url, HttpError error) {
    Script& s = scripts_[url];
    s.fail = true;
    // None would make the scripted failure look like a success.
    s.error = error == HttpError::None ? HttpError::Transport : error;
    s.status = 0;
    s.body.clear();
    s.answered = true;
}

void ScriptedHttpClient::Hold(const std::string& url) {
    // May create a script with answered still false; released like that, the request fails with
    // Connect.
    scripts_[url].hold = true;
}

void ScriptedHttpClient::Forget(const std::string& url) {
    // Requests already in held_ stay there and, without a new script, fail with Connect when
    // released.
    scripts_.erase(url);
}

std::vector<std::string> ScriptedHttpClient::held() const {
    std::vector<std::string> out;
    for (const auto& p : held_) out.push_back(p.request->url());
    return out;
}

bool ScriptedHttpClient::ReleaseAt(size_t index) {
    if (index >= held_.size()) return false;
    // Copied first, because the erase destroys the element.
    Pending p = held_[index];
    held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(index));
    Answer(p.request, p.cap);
    return true;
}

void ScriptedHttpClient::ReleaseAll() {
    while (!held_.empty()) ReleaseAt(0);
}

// With A, B and C held, the completions are posted as C, B, A.
void ScriptedHttpClient::ReleaseAllInReverse() {
    while (!held_.empty()) ReleaseAt(held_.size() - 1);
}

size_t ScriptedHttpClient::activeCount() const {
    return *inFlight_;
}

void ScriptedHttpClient::Start(const HttpRequestPtr& request, const HttpOptions& options) {
    requests_.push_back(request->url());
    ++*inFlight_;
    auto it = scripts_.find(request->url());
    if (it != scripts_.end() && it->second.hold) {
        held_.push_back({request, options.maxBodyBytes});
        return;
    }
    Answer(request, options.maxBodyBytes);
}

void ScriptedHttpClient::Refuse(const HttpRequestPtr& request, HttpError error, std::string text) {
    // Recorded but not added to inFlight_, so this completion has no count to take back.
    requests_.push_back(request->url());
    pump_.Post([request, error, text = std::move(text)]() mutable {
        Finish(*request, error, 0, {}, std::move(text));
    });
}

void ScriptedHttpClient::Answer(const HttpRequestPtr& request, size_t cap) {
    HttpError error = HttpError::None;
    long status = 0;
    std::string body;
    std::string text;
    auto it = scripts_.find(request->url());
    if (it == scripts_.end() || !it->second.answered) {
        error = HttpError::Connect;
        text = "no scripted answer";
    } else if (it->second.fail) {
        error = it->second.error;
        text = std::string("scripted failure: ") + HttpErrorName(error);
    } else {
        status = it->second.status;
        // The status is judged before the size, so an oversized 404 reports Status. With a cap of
        // 10, a body of 10 bytes passes and one of 11 is TooLarge.
        if (status < 200 || status > 299) {
            error = HttpError::Status;
            text = "HTTP status " + std::to_string(status);
        } else if (it->second.body.size() > cap) {
            error = HttpError::TooLarge;
            text = "the answer is larger than " + std::to_string(cap) + " bytes";
        } else {
            body = it->second.body;
        }
    }
    // Shares the counter instead of capturing this, so the completion can run after the client is
    // gone.
    pump_.Post([inFlight = inFlight_, request, error, status, body = std::move(body),
                text = std::move(text)]() mutable {
        // Read at delivery, so a cancel made after the answer was posted still counts.
        if (request->cancelRequested()) {
            error = HttpError::Cancelled;
            text = "cancelled";
        }
        if (*inFlight > 0) --*inFlight;
        Finish(*request, error, status, std::move(body), std::move(text));
    });
}
