/*
 * Checks outside links and hands the accepted ones to a separate program. Open tests the address,
 * logs a refusal, and passes the rest to the subclass's Launch. The spawning opener keeps the pid
 * of each child it starts, and a poller on the pump collects those that have exited, so opening a
 * link does not block the caller.
 */
#include "platform/sdk/links.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/core/debug.h"
#include "platform/net/http.h"
#include "platform/net/pump_queue.h"

extern char** environ;

namespace {
// Makes a refused address fit for one log line: bytes outside printable ASCII become '?', and a
// 100-byte address is cut to 80 characters plus "...".
std::string Shown(std::string_view url) {
    std::string out;
    for (size_t i = 0; i < url.size() && i < 80; ++i) {
        auto c = static_cast<unsigned char>(url[i]);
        out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    if (url.size() > 80) out += "...";
    return out;
}
}  // namespace

bool IsOpenableLink(std::string_view url) {
    if (IsHttpUrl(url)) return true;
    // "mailto:" alone is 7 characters, so something must follow it. The check also keeps url[i] in
    // range in the prefix loop.
    if (url.size() <= 7 || url.size() > 8192) return false;
    static constexpr std::string_view kMailto = "mailto:";
    for (size_t i = 0; i < kMailto.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != kMailto[i]) return false;
    }
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool LinkOpener::Open(std::string_view url) {
    if (!IsOpenableLink(url)) {
        Debug::LogError("Link refused (only http, https and mailto open): \"" + Shown(url) + "\"");
        return false;
    }
    return Launch(std::string(url));
}

SpawnLinkOpener::SpawnLinkOpener(PumpQueue& pump, std::string program)
    : pump_(pump), program_(std::move(program)) {
    poller_ = pump_.AddPoller([this] { Reap(); });
}

// The poller captures this, so it goes first. The last Reap does not block: a child still running
// is left to run.
SpawnLinkOpener::~SpawnLinkOpener() {
    pump_.RemovePoller(poller_);
    Reap();
}

bool SpawnLinkOpener::Launch(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener reads nothing from us.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // argv takes non-const char pointers, hence the local copies. With no shell involved,
    // characters such as & or ; in the address reach the program unchanged.
    std::string program = program_;
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so the message is built from rc, not errno.
    int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Debug::LogError("Link could not be opened: cannot start " + program_ + ": " +
                        std::strerror(rc));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void SpawnLinkOpener::Reap() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        // waitpid gives 0 for a child still running, which stays listed. ECHILD means there is
        // nothing left to wait for, so that pid is dropped too.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

void SpawnLinkOpener::WaitForChildren() {
    for (pid_t pid : children_) {
        int status = 0;
        // A signal can interrupt the wait; only then is it repeated.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    children_.clear();
}
