#pragma once
// Opening outside links: only http, https and mailto addresses are opened,
// and never through a shell. The headless opener records; the desktop one
// starts `xdg-open` with the address as its single argument.

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

class PumpQueue;

// http/https with a host, or mailto with something after the colon; no
// spaces or control characters; at most 8192 characters.
bool IsOpenableLink(std::string_view url);

class LinkOpener {
  public:
    virtual ~LinkOpener() = default;
    // False (and a log line) when the link is refused or could not be started.
    bool Open(std::string_view url);

  protected:
    virtual bool Launch(const std::string& url) = 0;
};

class RecordingLinkOpener final : public LinkOpener {
  public:
    const std::vector<std::string>& opened() const { return opened_; }
    void Clear() { opened_.clear(); }

  protected:
    bool Launch(const std::string& url) override {
        opened_.push_back(url);
        return true;
    }

  private:
    std::vector<std::string> opened_;
};

class SpawnLinkOpener final : public LinkOpener {
  public:
    // `program` is looked up in PATH; the pump reaps the children.
    explicit SpawnLinkOpener(PumpQueue& pump, std::string program = "xdg-open");
    ~SpawnLinkOpener() override;

    size_t runningCount() const { return children_.size(); }
    // Blocks until every child started so far has exited (tests, quit).
    void WaitForChildren();

  protected:
    bool Launch(const std::string& url) override;

  private:
    void Reap();

    PumpQueue& pump_;
    uint64_t poller_ = 0;
    std::string program_;
    std::vector<pid_t> children_;
};
