/*
 * Answers HTTP requests on the loopback by exact path, running each handler on its connection's
 * own thread. The constructor listens and starts the accept thread, which starts a Serve worker
 * for each client. The destructor raises stopping_, wakes handlers parked in WaitForStop and joins
 * the threads before it closes the listening socket. mutex_ guards the routes, the counts and the
 * worker list.
 */
#include "local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

LocalHttpServer::LocalHttpServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listenFd_, 16);
    // Port 0 lets the system choose, so the real port is known only after bind and is read back
    // here for Url.
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    acceptThread_.join();
    // No lock is needed: only the accept thread adds workers, and it has ended.
    for (auto& w : workers_) w.join();
    ::close(listenFd_);
}

void LocalHttpServer::Route(const std::string& path, Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = std::move(handler);
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::WaitForStop() {
    std::unique_lock<std::mutex> lock(mutex_);
    stopped_.wait(lock, [this] { return stopping_.load(); });
}

int LocalHttpServer::requestCount(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return counts_[path];
}

void LocalHttpServer::Send(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // One send may take only part of the bytes. MSG_NOSIGNAL turns a closed peer into an
        // error, which ends the loop, instead of a signal that would kill the process.
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

std::string LocalHttpServer::Answer(int status, const std::string& reason, const std::string& body,
                                    const std::string& extraHeaders) {
    // Each extra header must bring its own CRLF, since the blank line follows directly.
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" +
           extraHeaders + "\r\n" + body;
}

void LocalHttpServer::AcceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The server's own thread may wait; the tests never do.
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        workers_.emplace_back([this, fd] { Serve(fd); });
    }
}

void LocalHttpServer::Serve(int fd) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) break;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
    }
    std::string path;
    auto sp1 = request.find(' ');
    auto sp2 = sp1 == std::string::npos ? std::string::npos : request.find(' ', sp1 + 1);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, which gives "/a"; without two spaces the
    // path stays empty.
    if (sp2 != std::string::npos) path = request.substr(sp1 + 1, sp2 - sp1 - 1);
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++counts_[path];
        auto it = routes_.find(path);
        // Copied so that the handler runs without the lock, which WaitForStop and requestCount
        // take themselves.
        if (it != routes_.end()) handler = it->second;
    }
    if (handler) {
        handler(fd, path, *this);
    } else {
        Send(fd, Answer(404, "Not Found", "no such page"));
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}
