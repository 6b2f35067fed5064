#pragma once
// The platform's game services: sign-in, leaderboards, achievements and
// saved games. Every completion arrives through the pump.
//
// Saved games are opened by name with automatic conflict resolution: when
// several versions exist, the one with the longest played time is kept and
// the others are discarded. An open handle is read, or committed once.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PumpQueue;

enum class CloudSaveStatus {
    Success = 1,
    TimeoutError = -1,
    InternalError = -2,
    AuthenticationError = -3,
    BadInputError = -4,
};
const char* CloudSaveStatusName(CloudSaveStatus status);

enum class SavedGameSource { CacheOrNetwork, NetworkOnly };
enum class ConflictStrategy { LongestPlayedTime };

struct SavedGameMetadata {
    std::string name;
    std::string description;
    int64_t playedTimeMillis = 0;
    double lastModifiedUtc = 0;
};

struct SavedGameHandle {
    SavedGameMetadata metadata;
    uint64_t token = 0;  // 0: not open
    bool isOpen() const { return token != 0; }
};

struct SavedGameUpdate {
    int64_t playedTimeMillis = 0;
    std::string description;
};

// One stored version of a saved game.
struct SavedGameVersion {
    std::vector<uint8_t> bytes;
    int64_t playedTimeMillis = 0;
    std::string description;
    double lastModifiedUtc = 0;
};

// The winner among versions: the longest played time; on a tie the later
// modification, then the first listed.
size_t ResolveSavedGameConflict(const std::vector<SavedGameVersion>& versions);

class GameServices {
  public:
    using Done = std::function<void(bool ok)>;
    using Opened = std::function<void(CloudSaveStatus, const SavedGameHandle&)>;
    using Read = std::function<void(CloudSaveStatus, const std::vector<uint8_t>&)>;
    using Written = std::function<void(CloudSaveStatus, const SavedGameMetadata&)>;

    explicit GameServices(PumpQueue& pump);
    virtual ~GameServices();

    void Configure(bool savedGamesEnabled);
    void Initialise();
    void SetDebugLog(bool on);
    void ActivateAsSocialPlatform();
    bool configured() const { return configured_; }
    bool savedGamesEnabled() const { return savedGamesEnabled_; }

    bool IsSignedIn() const { return signedIn_; }
    const std::string& userId() const { return userId_; }
    const std::string& userName() const { return userName_; }
    void SignIn(Done done);

    void ReportScore(const std::string& leaderboardId, int64_t score, Done done);
    void ShowLeaderboards();
    void ReportAchievementProgress(const std::string& achievementId, double percent, Done done);
    void ShowAchievements();

    void OpenSavedGame(const std::string& name, SavedGameSource source, ConflictStrategy strategy,
                       Opened done);
    void ReadSavedGame(const SavedGameHandle& game, Read done);
    void CommitSavedGame(const SavedGameHandle& game, const std::vector<uint8_t>& bytes,
                         const SavedGameUpdate& update, Written done);

    // Every call, in order: "SignIn()", "ReportScore(<id>, <score>)", "Open(<name>)", ...
    const std::vector<std::string>& calls() const { return calls_; }

  protected:
    // The back end: where versions live and who the user is. Each runs when
    // its completion arrives (after any hold), so a held commit takes effect
    // only when it is released.
    virtual bool DoSignIn(std::string& id, std::string& name) = 0;
    virtual bool DoReportScore(const std::string& leaderboardId, int64_t score) = 0;
    virtual bool DoReportAchievement(const std::string& achievementId, double percent) = 0;
    virtual void DoShowLeaderboards() = 0;
    virtual void DoShowAchievements() = 0;
    // All versions of a saved game (none: a new, empty game).
    virtual CloudSaveStatus LoadVersions(const std::string& name,
                                         std::vector<SavedGameVersion>& out) = 0;
    // Replaces every version of the game by this one.
    virtual CloudSaveStatus StoreVersion(const std::string& name,
                                         const SavedGameVersion& version) = 0;

    // The status a call is to end with before the back end is asked;
    // Success lets the call go ahead. The headless services inject here.
    virtual CloudSaveStatus Injected(const char* operation, const std::string& name) {
        (void)operation;
        (void)name;
        return CloudSaveStatus::Success;
    }
    // Hands a completion on: to the pump by default; the headless services
    // may hold it back.
    virtual void Dispatch(const std::string& label, std::function<void()> completion);
    void Post(std::function<void()> completion);
    void Record(std::string call) { calls_.push_back(std::move(call)); }

  private:
    struct Open {
        std::string name;
        SavedGameVersion version;
    };
    std::function<void()> Guard(std::function<void()> fn);

    PumpQueue& pump_;
    bool configured_ = false;
    bool savedGamesEnabled_ = false;
    bool signedIn_ = false;
    std::string userId_;
    std::string userName_;
    std::map<uint64_t, Open> open_;
    uint64_t nextToken_ = 1;
    std::vector<std::string> calls_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Headless: saved games in memory. Tests place conflicting versions, inject
// statuses and results, and hold completions back to release them in any
// order.
class ScriptedGameServices final : public GameServices {
  public:
    explicit ScriptedGameServices(PumpQueue& pump) : GameServices(pump) {}

    void SetUser(std::string id, std::string name) {
        id_ = std::move(id);
        name_ = std::move(name);
    }
    // The next sign-ins fail (true) or succeed (false, the default).
    void SetSignInFails(bool fails) { signInFails_ = fails; }
    void SetReportsFail(bool fail) { reportsFail_ = fail; }

    void SetVersions(const std::string& name, std::vector<SavedGameVersion> versions) {
        cloud_[name] = std::move(versions);
    }
    const std::vector<SavedGameVersion>* Versions(const std::string& name) const;

    // The next call of an operation ("Open", "Read", "Commit") on that saved
    // game (or on any, for "") ends with this status.
    void InjectStatus(const std::string& operation, const std::string& name,
                      CloudSaveStatus status);

    void SetHold(bool hold) { hold_ = hold; }
    std::vector<std::string> held() const;
    bool ReleaseAt(size_t index);
    void ReleaseAll();
    void ReleaseAllInReverse();

    const std::vector<std::pair<std::string, int64_t>>& scores() const { return scores_; }
    const std::vector<std::pair<std::string, double>>& achievements() const {
        return achievements_;
    }
    int leaderboardScreens() const { return leaderboardScreens_; }
    int achievementScreens() const { return achievementScreens_; }

  protected:
    bool DoSignIn(std::string& id, std::string& name) override;
    bool DoReportScore(const std::string& leaderboardId, int64_t score) override;
    bool DoReportAchievement(const std::string& achievementId, double percent) override;
    void DoShowLeaderboards() override { ++leaderboardScreens_; }
    void DoShowAchievements() override { ++achievementScreens_; }
    CloudSaveStatus LoadVersions(const std::string& name,
                                 std::vector<SavedGameVersion>& out) override;
    CloudSaveStatus StoreVersion(const std::string& name, const SavedGameVersion& version) override;
    CloudSaveStatus Injected(const char* operation, const std::string& name) override;
    void Dispatch(const std::string& label, std::function<void()> completion) override;

  private:
    struct Injection {
        std::string operation;
        std::string name;
        CloudSaveStatus status;
    };
    std::string id_ = "player-1";
    std::string name_ = "Player One";
    bool signInFails_ = false;
    bool reportsFail_ = false;
    std::map<std::string, std::vector<SavedGameVersion>> cloud_;
    std::deque<Injection> injections_;
    bool hold_ = false;
    std::vector<std::pair<std::string, std::function<void()>>> held_;
    std::vector<std::pair<std::string, int64_t>> scores_;
    std::vector<std::pair<std::string, double>> achievements_;
    int leaderboardScreens_ = 0;
    int achievementScreens_ = 0;
};

// What shows the desktop's leaderboard and achievement screens.
class GameServicesScreens {
  public:
    virtual ~GameServicesScreens() = default;
    virtual void Show(const std::string& title, const std::vector<std::string>& lines) = 0;
};

// Desktop: the player is signed in as the local user, and the "cloud" is a
// folder of files: saves/<name>/*.save (one file per version; written
// atomically), plus leaderboards.json and achievements.json.
class FolderGameServices final : public GameServices {
  public:
    FolderGameServices(PumpQueue& pump, std::string folder, std::string userId,
                       std::string userName, GameServicesScreens* screens = nullptr);
    void SetScreens(GameServicesScreens* screens) { screens_ = screens; }
    const std::string& folder() const { return folder_; }

    // The folder for a data folder: beside it, named "<data folder>-cloud".
    static std::string FolderBeside(const std::string& dataDir);

  protected:
    bool DoSignIn(std::string& id, std::string& name) override;
    bool DoReportScore(const std::string& leaderboardId, int64_t score) override;
    bool DoReportAchievement(const std::string& achievementId, double percent) override;
    void DoShowLeaderboards() override;
    void DoShowAchievements() override;
    CloudSaveStatus LoadVersions(const std::string& name,
                                 std::vector<SavedGameVersion>& out) override;
    CloudSaveStatus StoreVersion(const std::string& name, const SavedGameVersion& version) override;

  private:
    bool UpdateTable(const char* file, const std::string& id, double value, bool keepHigher);

    std::string folder_;
    std::string id_;
    std::string name_;
    GameServicesScreens* screens_;
};
