/*
 * Runs sign-in, scores, achievements and saved games, with the shared rules in GameServices and
 * the storage in two back ends, one in memory and one in a folder of files. A request is recorded
 * and checked at the call; Dispatch then passes on a guarded completion that asks the back end and
 * reports to the caller. Saved games need Configure and a finished SignIn first. Opening settles
 * conflicts and keeps the winner under a token, reads use that kept copy, and a commit uses the
 * token up. The two calls that show screens skip the queue and act at once.
 */
#include "platform/sdk/game_services.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/clock.h"
#include "platform/core/debug.h"
#include "platform/net/pump_queue.h"
#include "platform/sdk/data_folder.h"

const char* CloudSaveStatusName(CloudSaveStatus status) {
    switch (status) {
        case CloudSaveStatus::Success:
            return "Success";
        case CloudSaveStatus::TimeoutError:
            return "TimeoutError";
        case CloudSaveStatus::InternalError:
            return "InternalError";
        case CloudSaveStatus::AuthenticationError:
            return "AuthenticationError";
        case CloudSaveStatus::BadInputError:
            return "BadInputError";
    }
    // Only a value outside the enumerators gets here.
    return "InternalError";
}

// Returns an index, and 0 for an empty list too, so the caller must check for emptiness before
// using it. Both comparisons are strict, which lets the earlier entry win a full tie: played times
// 100, 300, 300 with modification times 5, 7, 9 give index 2, but with 5, 7, 7 they give index 1.
size_t ResolveSavedGameConflict(const std::vector<SavedGameVersion>& versions) {
    size_t best = 0;
    for (size_t i = 1; i < versions.size(); ++i) {
        const auto& v = versions[i];
        const auto& b = versions[best];
        if (v.playedTimeMillis > b.playedTimeMillis ||
            (v.playedTimeMillis == b.playedTimeMillis && v.lastModifiedUtc > b.lastModifiedUtc)) {
            best = i;
        }
    }
    return best;
}

GameServices::GameServices(PumpQueue& pump) : pump_(pump) {}

// Completions still waiting share this flag, so once it is false they do nothing and their callers
// are not called back.
GameServices::~GameServices() {
    *alive_ = false;
}

// Wraps a completion so that it runs only while this object exists. The lambda shares ownership of
// the flag, not of the services, so the flag can still be read after the destructor has run. It is
// a plain bool without locking, so completions and destruction have to happen on the same thread.
std::function<void()> GameServices::Guard(std::function<void()> fn) {
    return [alive = alive_, fn = std::move(fn)] {
        if (*alive) fn();
    };
}

void GameServices::Post(std::function<void()> completion) {
    pump_.Post(std::move(completion));
}

// The label matters only to an override that lists what it holds back; here the completion goes
// straight on.
void GameServices::Dispatch(const std::string& label, std::function<void()> completion) {
    (void)label;
    Post(std::move(completion));
}

// OpenSavedGame ends with InternalError until this has been called with true. Scores and
// achievements don't depend on it.
void GameServices::Configure(bool savedGamesEnabled) {
    Record(std::string("Configure(savedGames=") + (savedGamesEnabled ? "on" : "off") + ")");
    configured_ = true;
    savedGamesEnabled_ = savedGamesEnabled;
}

void GameServices::Initialise() {
    Record("Initialise()");
}

void GameServices::SetDebugLog(bool on) {
    Record(std::string("SetDebugLog(") + (on ? "on" : "off") + ")");
}

void GameServices::ActivateAsSocialPlatform() {
    Record("ActivateAsSocialPlatform()");
}

// The signed-in state changes when the completion runs, not at the call, so a report made right
// after SignIn() is still refused. A failed attempt leaves the state of an earlier successful one
// as it was.
void GameServices::SignIn(Done done) {
    Record("SignIn()");
    Dispatch("SignIn()", Guard([this, done = std::move(done)] {
                 std::string id, name;
                 const bool ok = DoSignIn(id, name);
                 if (ok) {
                     signedIn_ = true;
                     userId_ = id;
                     userName_ = name;
                 }
                 if (done) done(ok);
             }));
}

void GameServices::ReportScore(const std::string& leaderboardId, int64_t score, Done done) {
    const std::string label = "ReportScore(" + leaderboardId + ", " + std::to_string(score) + ")";
    Record(label);
    // Decided at the call: a sign-in that finishes while this report waits does not make it count.
    // A refused report takes the same path through Dispatch, so the caller hears about it in the
    // same way as about a success.
    const bool allowed = signedIn_ && !leaderboardId.empty();
    Dispatch(label, Guard([this, allowed, leaderboardId, score, done = std::move(done)] {
                 const bool ok = allowed && DoReportScore(leaderboardId, score);
                 if (done) done(ok);
             }));
}

void GameServices::ShowLeaderboards() {
    Record("ShowLeaderboards()");
    // Without a sign-in nothing is shown, and there is no callback to say so; the call is recorded
    // all the same.
    if (signedIn_) DoShowLeaderboards();
}

void GameServices::ReportAchievementProgress(const std::string& achievementId, double percent,
                                             Done done) {
    // The label drops the fraction, so 33.7 is recorded as 33, while the back end gets the full
    // value.
    const std::string label = "ReportAchievement(" + achievementId + ", " +
                              std::to_string(static_cast<int>(percent)) + ")";
    Record(label);
    // Both ends of the range are accepted. As with scores, the sign-in state that counts is the
    // one at the call.
    const bool allowed = signedIn_ && !achievementId.empty() && percent >= 0 && percent <= 100;
    Dispatch(label, Guard([this, allowed, achievementId, percent, done = std::move(done)] {
                 const bool ok = allowed && DoReportAchievement(achievementId, percent);
                 if (done) done(ok);
             }));
}

void GameServices::ShowAchievements() {
    Record("ShowAchievements()");
    if (signedIn_) DoShowAchievements();
}

void GameServices::OpenSavedGame(const std::string& name, SavedGameSource source,
                                 ConflictStrategy strategy, Opened done) {
    (void)source;
    (void)strategy;  // the only strategy: the longest played time wins
    const std::string label = "Open(" + name + ")";
    Record(label);
    // The checks run from the caller's input to the configuration to the sign-in, and the first
    // failure decides the status. Injected comes last so that a call which fails anyway does not
    // use up a scripted status. The name has to be valid because the folder back end uses it as a
    // directory name.
    CloudSaveStatus early = CloudSaveStatus::Success;
    if (!DataFolder::IsValidName(name)) {
        early = CloudSaveStatus::BadInputError;
    } else if (!configured_ || !savedGamesEnabled_) {
        early = CloudSaveStatus::InternalError;
    } else if (!signedIn_) {
        early = CloudSaveStatus::AuthenticationError;
    } else {
        early = Injected("Open", name);
    }
    Dispatch(label, Guard([this, early, name, done = std::move(done)] {
                 SavedGameHandle handle;
                 handle.metadata.name = name;
                 CloudSaveStatus status = early;
                 std::vector<SavedGameVersion> versions;
                 // Versions are loaded when the completion runs, so a commit that was completed in
                 // the meantime is seen.
                 if (status == CloudSaveStatus::Success) status = LoadVersions(name, versions);
                 if (status == CloudSaveStatus::Success) {
                     SavedGameVersion winner;
                     // No versions is not an error: winner keeps its defaults, and the game opens
                     // with no bytes and a played time of 0.
                     if (!versions.empty()) {
                         winner = versions[ResolveSavedGameConflict(versions)];
                         if (versions.size() > 1) {
                             Debug::Log("Saved game " + name + ": " +
                                        std::to_string(versions.size()) +
                                        " versions, kept the longest played");
                             // Storing the winner discards the losing versions, so the next open
                             // finds no conflict. If that fails, the open fails as well and no
                             // token is given out.
                             status = StoreVersion(name, winner);
                         }
                     }
                     if (status == CloudSaveStatus::Success) {
                         // Tokens start at 1 and are not reused, which leaves 0 to mean "not
                         // open". Opening the same name twice gives two tokens, each with its own
                         // copy of the version.
                         handle.token = nextToken_++;
                         handle.metadata.description = winner.description;
                         handle.metadata.playedTimeMillis = winner.playedTimeMillis;
                         handle.metadata.lastModifiedUtc = winner.lastModifiedUtc;
                         // This has to follow the metadata lines above, because it moves winner's
                         // contents away.
                         open_[handle.token] = Open{name, std::move(winner)};
                     }
                 }
                 if (done) done(status, handle);
             }));
}

void GameServices::ReadSavedGame(const SavedGameHandle& game, Read done) {
    const std::string label = "Read(" + game.metadata.name + ")";
    Record(label);
    auto it = open_.find(game.token);
    CloudSaveStatus status = CloudSaveStatus::Success;
    // The metadata in a handle can be changed by its holder, so the name must still match the one
    // the token was opened with.
    if (it == open_.end() || it->second.name != game.metadata.name) {
        status = CloudSaveStatus::BadInputError;
    } else if (!signedIn_) {
        status = CloudSaveStatus::AuthenticationError;
    } else {
        status = Injected("Read", game.metadata.name);
    }
    const uint64_t token = game.token;
    Dispatch(label, Guard([this, status, token, done = std::move(done)] {
                 std::vector<uint8_t> bytes;
                 // Looked up again instead of keeping the iterator from the call: a commit made in
                 // between erases the entry, and the read then ends with BadInputError.
                 auto open = open_.find(token);
                 CloudSaveStatus s = status;
                 if (s == CloudSaveStatus::Success && open == open_.end())
                     s = CloudSaveStatus::BadInputError;
                 // These are the bytes as they were at the open; storage is not asked again.
                 if (s == CloudSaveStatus::Success) bytes = open->second.version.bytes;
                 if (done) done(s, bytes);
             }));
}

// The token is used up at the call, whatever the outcome. A commit refused for a negative played
// time or a missing sign-in also closes the handle, so trying again takes a new OpenSavedGame. The
// new version itself is stored only when the completion runs.
void GameServices::CommitSavedGame(const SavedGameHandle& game, const std::vector<uint8_t>& bytes,
                                   const SavedGameUpdate& update, Written done) {
    const std::string label = "Commit(" + game.metadata.name + ")";
    Record(label);
    auto it = open_.find(game.token);
    CloudSaveStatus status = CloudSaveStatus::Success;
    std::string name = game.metadata.name;
    if (it == open_.end() || it->second.name != name || update.playedTimeMillis < 0) {
        status = CloudSaveStatus::BadInputError;
    } else if (!signedIn_) {
        status = CloudSaveStatus::AuthenticationError;
    } else {
        status = Injected("Commit", name);
    }
    // A handle is committed once.
    if (it != open_.end()) open_.erase(it);
    // The bytes are copied and the time is taken now, so a commit that is held back keeps the
    // moment it was asked for. That time breaks ties between equal played times.
    SavedGameVersion version{bytes, update.playedTimeMillis, update.description,
                             Clock::Get().UtcNow()};
    Dispatch(label,
             Guard([this, status, name, version = std::move(version), done = std::move(done)] {
                 CloudSaveStatus s = status;
                 SavedGameMetadata meta;
                 meta.name = name;
                 if (s == CloudSaveStatus::Success) s = StoreVersion(name, version);
                 if (s == CloudSaveStatus::Success) {
                     meta.description = version.description;
                     meta.playedTimeMillis = version.playedTimeMillis;
                     meta.lastModifiedUtc = version.lastModifiedUtc;
                 }
                 // On failure the metadata carries only the name; the other fields keep their
                 // defaults.
                 if (done) done(s, meta);
             }));
}

// ---- headless ----

const std::vector<SavedGameVersion>* ScriptedGameServices::Versions(const std::string& name) const {
    // Null means that nothing was placed or stored under this name, which differs from an entry
    // with an empty list. The pointer looks into cloud_, so a later store under the same name
    // changes what it shows.
    auto it = cloud_.find(name);
    return it == cloud_.end() ? nullptr : &it->second;
}

void ScriptedGameServices::InjectStatus(const std::string& operation, const std::string& name,
                                        CloudSaveStatus status) {
    injections_.push_back({operation, name, status});
}

// Takes the oldest injection that fits and removes it, so each one serves a single call. With
// ("Open", "") injected before ("Open", "a"), the first open of "a" gets the status of the general
// one and the second open gets its own.
CloudSaveStatus ScriptedGameServices::Injected(const char* operation, const std::string& name) {
    for (auto it = injections_.begin(); it != injections_.end(); ++it) {
        if (it->operation == operation && (it->name.empty() || it->name == name)) {
            CloudSaveStatus s = it->status;
            injections_.erase(it);
            return s;
        }
    }
    return CloudSaveStatus::Success;
}

void ScriptedGameServices::Dispatch(const std::string& label, std::function<void()> completion) {
    // Turning the hold off affects only later completions; those already held wait until they are
    // released.
    if (hold_) {
        held_.emplace_back(label, std::move(completion));
    } else {
        Post(std::move(completion));
    }
}

std::vector<std::string> ScriptedGameServices::held() const {
    std::vector<std::string> out;
    for (const auto& h : held_) out.push_back(h.first);
    return out;
}

// Releasing hands the completion to the pump and does not run it here. Later entries move down by
// one: with A, B and C held, calling this twice with 0 posts A and then B. An index past the end
// changes nothing and returns false.
bool ScriptedGameServices::ReleaseAt(size_t index) {
    if (index >= held_.size()) return false;
    auto fn = std::move(held_[index].second);
    held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(index));
    Post(std::move(fn));
    return true;
}

void ScriptedGameServices::ReleaseAll() {
    while (!held_.empty()) ReleaseAt(0);
}

// Posts the newest first, so A, B and C arrive as C, B and A. Working from the end keeps the
// remaining indexes unchanged.
void ScriptedGameServices::ReleaseAllInReverse() {
    while (!held_.empty()) ReleaseAt(held_.size() - 1);
}

bool ScriptedGameServices::DoSignIn(std::string& id, std::string& name) {
    // On failure both strings stay untouched, and SignIn does not use them then.
    if (signInFails_) return false;
    id = id_;
    name = name_;
    return true;
}

bool ScriptedGameServices::DoReportScore(const std::string& leaderboardId, int64_t score) {
    if (reportsFail_) return false;
    scores_.emplace_back(leaderboardId, score);
    return true;
}

bool ScriptedGameServices::DoReportAchievement(const std::string& achievementId, double percent) {
    if (reportsFail_) return false;
    achievements_.emplace_back(achievementId, percent);
    return true;
}

CloudSaveStatus ScriptedGameServices::LoadVersions(const std::string& name,
                                                   std::vector<SavedGameVersion>& out) {
    auto it = cloud_.find(name);
    // An unknown name leaves the list empty, which OpenSavedGame takes as a new game.
    if (it != cloud_.end()) out = it->second;
    return CloudSaveStatus::Success;
}

CloudSaveStatus ScriptedGameServices::StoreVersion(const std::string& name,
                                                   const SavedGameVersion& version) {
    // Replaces the whole list, so versions placed by a test are gone after a resolved conflict or
    // a commit.
    cloud_[name] = {version};
    return CloudSaveStatus::Success;
}

// ---- desktop ----

namespace fs = std::filesystem;

namespace {
// The file StoreVersion writes. LoadVersions sorts it first, so that it wins a full tie.
constexpr const char* kCurrent = "current.save";

// Reads a header of one JSON line followed by the raw bytes of the save. Only the first newline
// separates them, so the bytes may contain newlines of their own. Parsing runs with exceptions
// off: bad JSON gives a discarded value, which is not an object and is refused like a missing or
// mistyped field.
std::optional<SavedGameVersion> ParseVersion(const std::string& text) {
    auto nl = text.find('\n');
    if (nl == std::string::npos) return std::nullopt;
    auto head = nlohmann::json::parse(text.substr(0, nl), nullptr, false);
    if (!head.is_object()) return std::nullopt;
    auto played = head.find("playedTimeMillis");
    auto desc = head.find("description");
    auto modified = head.find("lastModifiedUtc");
    if (played == head.end() || !played->is_number_integer() || desc == head.end() ||
        !desc->is_string() || modified == head.end() || !modified->is_number()) {
        return std::nullopt;
    }
    SavedGameVersion v;
    v.playedTimeMillis = played->get<int64_t>();
    v.description = desc->get<std::string>();
    v.lastModifiedUtc = modified->get<double>();
    v.bytes.assign(text.begin() + static_cast<std::ptrdiff_t>(nl) + 1, text.end());
    // CommitSavedGame refuses negative played times too, so one in a file counts as damage.
    if (v.playedTimeMillis < 0) return std::nullopt;
    return v;
}

std::string FormatVersion(const SavedGameVersion& v) {
    nlohmann::ordered_json head;
    head["playedTimeMillis"] = v.playedTimeMillis;
    head["description"] = v.description;
    head["lastModifiedUtc"] = v.lastModifiedUtc;
    // An indent of -1 keeps the header on one line, and a newline in the description is escaped,
    // so the first real newline marks the end of the header. The replace handler swaps invalid
    // UTF-8 for a replacement character where dump would otherwise throw.
    std::string out = head.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    out += '\n';
    out.append(v.bytes.begin(), v.bytes.end());
    return out;
}

// Judged by whether the directory is there at the end, so one that already existed is fine and a
// failure to set permissions does not count. The owner-only permissions are set on p itself, not
// on parents created along the way.
bool MakeDirs(const fs::path& p) {
    std::error_code ec;
    fs::create_directories(p, ec);
    if (!ec) fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace, ec);
    return fs::is_directory(p);
}
}  // namespace

FolderGameServices::FolderGameServices(PumpQueue& pump, std::string folder, std::string userId,
                                       std::string userName, GameServicesScreens* screens)
    : GameServices(pump),
      folder_(std::move(folder)),
      id_(std::move(userId)),
      name_(std::move(userName)),
      screens_(screens) {}

std::string FolderGameServices::FolderBeside(const std::string& dataDir) {
    // Trailing slashes go first: "/data/game/" would otherwise become "/data/game/-cloud", a
    // folder inside the data folder instead of "/data/game-cloud" beside it.
    std::string d = dataDir;
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    return d + "-cloud";
}

bool FolderGameServices::DoSignIn(std::string& id, std::string& name) {
    // Signing in is also the test that the folder can be used, and it creates the folder on first
    // use.
    if (!MakeDirs(fs::path(folder_) / "saves")) {
        Debug::LogError("Game services: cannot use the cloud folder " + folder_);
        return false;
    }
    id = id_;
    name = name_;
    return true;
}

CloudSaveStatus FolderGameServices::LoadVersions(const std::string& name,
                                                 std::vector<SavedGameVersion>& out) {
    const fs::path dir = fs::path(folder_) / "saves" / name;
    std::error_code ec;
    // A game that was never saved has no directory, which is a success with no versions.
    if (!fs::exists(dir, ec)) return CloudSaveStatus::Success;
    // The paths are collected before anything is renamed, because changing a directory while
    // iterating over it leaves it open which entries the iterator shows.
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".save")
            files.push_back(entry.path());
    }
    if (ec) return CloudSaveStatus::InternalError;
    // The current version first, the others in name order: ties keep it.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        const bool ac = a.filename() == kCurrent, bc = b.filename() == kCurrent;
        if (ac != bc) return ac;
        return a.filename() < b.filename();
    });
    for (const auto& f : files) {
        auto text = DataFolder::ReadFile(f.string());
        auto v = text ? ParseVersion(*text) : std::nullopt;
        if (!v) {
            Debug::LogError("Saved game " + name + ": a damaged version was set aside (" +
                            f.filename().string() + ")");
            // The file is kept under a new name: "old.save" becomes "old.save.damaged", whose
            // extension is ".damaged", so later scans pass over it. The remaining versions still
            // load.
            fs::rename(f, fs::path(f.string() + ".damaged"), ec);
            continue;
        }
        out.push_back(std::move(*v));
    }
    return CloudSaveStatus::Success;
}

CloudSaveStatus FolderGameServices::StoreVersion(const std::string& name,
                                                 const SavedGameVersion& version) {
    const fs::path dir = fs::path(folder_) / "saves" / name;
    if (!MakeDirs(dir)) return CloudSaveStatus::InternalError;
    const std::string text = FormatVersion(version);
    // The new version is written before any other is deleted, so a failed write returns with the
    // older files still in place.
    if (!DataFolder::WriteFileAtomically((dir / kCurrent).string(), text.data(), text.size())) {
        return CloudSaveStatus::InternalError;
    }
    // The other versions lost the conflict (or are older): they go.
    std::error_code ec;
    std::vector<fs::path> others;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        // Only ".save" files are removed; versions set aside as damaged stay in the directory.
        if (entry.path().filename() != kCurrent && entry.path().extension() == ".save")
            others.push_back(entry.path());
    }
    // Errors here are ignored because the new version is already stored. A file that could not be
    // removed is simply a candidate again at the next open.
    for (const auto& p : others) fs::remove(p, ec);
    return CloudSaveStatus::Success;
}

// Reads the whole table, changes one entry and writes it all back. An unreadable or absent file
// starts as an empty table.
bool FolderGameServices::UpdateTable(const char* file, const std::string& id, double value,
                                     bool keepHigher) {
    const std::string path = (fs::path(folder_) / file).string();
    nlohmann::json table = nlohmann::json::object();
    if (auto text = DataFolder::ReadFile(path, 1024 * 1024)) {
        auto parsed = nlohmann::json::parse(*text, nullptr, false);
        if (parsed.is_object()) {
            table = std::move(parsed);
        } else {
            Debug::LogError(std::string("Game services: ") + file + " is damaged; it starts again");
        }
    }
    auto it = table.find(id);
    // With keepHigher, a stored 300 stays when 250 is reported and gives way to 400. An entry that
    // is missing or not a number is replaced in any case. The file is rewritten even when the
    // value stays, so the result tells whether the write worked, not whether the value rose.
    if (!keepHigher || it == table.end() || !it->is_number() || it->get<double>() < value)
        table[id] = value;
    const std::string text =
        table.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return MakeDirs(folder_) && DataFolder::WriteFileAtomically(path, text.data(), text.size());
}

bool FolderGameServices::DoReportScore(const std::string& leaderboardId, int64_t score) {
    return UpdateTable("leaderboards.json", leaderboardId, static_cast<double>(score), true);
}

bool FolderGameServices::DoReportAchievement(const std::string& achievementId, double percent) {
    return UpdateTable("achievements.json", achievementId, percent, true);
}

namespace {
// An absent or damaged file gives no lines, since neither a null nor a discarded value is an
// object. The lines come in the order of their ids, because this JSON type keeps its keys sorted.
std::vector<std::string> TableLines(const std::string& path) {
    std::vector<std::string> lines;
    auto text = DataFolder::ReadFile(path, 1024 * 1024);
    auto table = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!table.is_object()) return lines;
    for (const auto& [k, v] : table.items()) {
        lines.push_back(k + ": " + (v.is_number() ? v.dump() : std::string("?")));
    }
    return lines;
}
}  // namespace

// The file is read at each call, without going through the queue, so a score whose completion is
// still waiting is not in the list yet.
void FolderGameServices::DoShowLeaderboards() {
    auto lines = TableLines((fs::path(folder_) / "leaderboards.json").string());
    if (screens_) {
        screens_->Show("Leaderboards", lines);
    } else {
        for (const auto& l : lines) Debug::Log("Leaderboard " + l);
    }
}

void FolderGameServices::DoShowAchievements() {
    auto lines = TableLines((fs::path(folder_) / "achievements.json").string());
    // Without a screen the same lines go to the log, one entry each.
    if (screens_) {
        screens_->Show("Achievements", lines);
    } else {
        for (const auto& l : lines) Debug::Log("Achievement " + l);
    }
}
