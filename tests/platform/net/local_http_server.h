#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the client's tests: one thread
// accepts, one thread per connection answers by path. Never reachable from
// elsewhere: it binds the loopback only, on a port the system picks.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
  public:
    // Gets the connection's socket and the request's path; writes what it
    // likes and returns. The socket is closed afterwards.
    using Handler = std::function<void(int fd, const std::string& path, LocalHttpServer& server)>;

    LocalHttpServer();
    ~LocalHttpServer();

    void Route(const std::string& path, Handler handler);
    std::string Url(const std::string& path) const;
    int port() const { return port_; }

    // Handlers that stall wait here until the server stops.
    void WaitForStop();
    int requestCount(const std::string& path);

    static void Send(int fd, const std::string& bytes);
    static std::string Answer(int status, const std::string& reason, const std::string& body,
                              const std::string& extraHeaders = "");

  private:
    void AcceptLoop();
    void Serve(int fd);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable stopped_;
    std::map<std::string, Handler> routes_;
    std::map<std::string, int> counts_;
    std::thread acceptThread_;
    std::vector<std::thread> workers_;
};
