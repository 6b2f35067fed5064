/*
 * Reads the command line into an AppOptions and settles the folder the game keeps its data in.
 * Parsing is one pass from left to right: each argument is matched by its exact text, and an
 * option that takes a value also consumes the argument after it. The first bad argument ends the
 * pass with a message in `error` and no options, so a caller never sees a half-filled set. The
 * folder is resolved separately, with an empty string as its sign of failure.
 */
#include "app/options.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "model/enums.h"

namespace {
// Both numbers must use up their whole side of the first 'x': "540x960" gives 540 and 960, while
// "540x960p" fails because the second parse stops before the end. Each side is limited to 100 to
// 8192. On failure w and h may already be overwritten, which does no harm here since ParseOptions
// then drops the options.
bool ParseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    auto a = std::from_chars(s.data(), s.data() + x, w);
    auto b = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
    return a.ec == std::errc() && a.ptr == s.data() + x && b.ec == std::errc() &&
           b.ptr == s.data() + s.size() && w >= 100 && h >= 100 && w <= 8192 && h <= 8192;
}
}  // namespace

std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, even one starting with "--". Advancing
        // `i` here keeps the loop from reading the value again as an option; `a` still refers to
        // the option itself, so messages can go on naming it.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--debug") {
            o.debug = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument later in the line still yields an
            // error instead of the help text.
            o.help = true;
        } else if (a == "--script") {
            if (!value(o.scriptPath)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotPath)) return std::nullopt;
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            if (!ParseSize(v, o.windowWidth, o.windowHeight)) {
                error = "--window takes WIDTHxHEIGHT, e.g. 540x960";
                return std::nullopt;
            }
            o.windowSizeGiven = true;
        } else if (a == "--battle") {
            if (!value(v)) return std::nullopt;
            const auto colon = v.find(':');
            // Without a colon, find gives npos and substr returns the whole text, so "10" and
            // "500:Ftx" share this path: the stage is 10 or 500.
            const std::string stage = v.substr(0, colon);
            auto r = std::from_chars(stage.data(), stage.data() + stage.size(), o.battleStage);
            if (r.ec != std::errc() || r.ptr != stage.data() + stage.size() || o.battleStage < 1) {
                error = "--battle takes STAGE[:OPERATION], e.g. 10 or 500:Ftx";
                return std::nullopt;
            }
            // "500:" leaves the operation empty, which passes as a stage with no operation. A name
            // that is given must be one ParseEnum knows.
            if (colon != std::string::npos) o.battleOperation = v.substr(colon + 1);
            if (!o.battleOperation.empty() && !ParseEnum<SpecialOperationType>(o.battleOperation)) {
                error = "--battle: no special operation called " + o.battleOperation;
                return std::nullopt;
            }
        } else if (a == "--renderer") {
            if (!value(v)) return std::nullopt;
            if (v == "software") {
                o.renderer = RendererChoice::Software;
            } else if (v == "accelerated") {
                o.renderer = RendererChoice::Accelerated;
            } else {
                error = "--renderer takes software or accelerated";
                return std::nullopt;
            }
        } else if (a == "--locale") {
            if (!value(v)) return std::nullopt;
            // Only the length is checked here, 1 to 64 bytes; an unknown locale name still passes.
            if (v.empty() || v.size() > 64) {
                error = "--locale takes a locale name, e.g. en_US or ko_KR.UTF-8";
                return std::nullopt;
            }
            o.locale = v;
        } else if (a == "--utc") {
            if (!value(v)) return std::nullopt;
            double t = 0;
            // from_chars also reads "nan" and "inf" for a double. The range test is written as !(t
            // >= 0) because every comparison with NaN is false, so t < 0 would let it through;
            // infinity fails the upper bound.
            auto r = std::from_chars(v.data(), v.data() + v.size(), t);
            // Years 1970 to 9999: the clock's calendar goes no further.
            if (r.ec != std::errc() || r.ptr != v.data() + v.size() || !(t >= 0) ||
                t >= 253402300800.0) {
                error = "--utc takes seconds since 1970, e.g. 1767225600";
                return std::nullopt;
            }
            o.utc = t;
            o.utcGiven = true;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // A number too large for an int comes back as an error in r.ec, so it is refused
            // rather than wrapped.
            auto r = std::from_chars(v.data(), v.data() + v.size(), o.frames);
            if (r.ec != std::errc() || r.ptr != v.data() + v.size() || o.frames < 1) {
                error = "--frames takes a positive whole number";
                return std::nullopt;
            }
        } else {
            error = "unknown argument " + a;
            return std::nullopt;
        }
    }
    return o;
}

std::string UsageText() {
    return "usage: trevanta [--window WxH] [--renderer software|accelerated] [--data-dir DIR] "
           "[--debug]\n"
           "               [--battle STAGE[:OPERATION]] [--script FILE [--screenshot FILE.png]]\n"
           "       trevanta --headless [--script FILE] [--window WxH] [--data-dir DIR]\n"
           "                [--locale NAME] [--utc SECONDS]\n"
           "       trevanta --screenshot FILE.png --frames N [--window WxH] [--battle ...]\n";
}

std::string ResolveDataDir(const std::string& requested, std::string& error) {
    std::string dir = requested;
    if (dir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // A variable that is set but empty counts as unset; otherwise the folder would become
        // "/trevanta" at the root.
        if (xdg && *xdg) {
            dir = std::string(xdg) + "/trevanta";
        } else if (home && *home) {
            dir = std::string(home) + "/.local/share/trevanta";
        } else {
            error = "no data folder: set HOME, XDG_DATA_HOME or --data-dir";
            return {};
        }
    }
    std::error_code ec;
    // The return value is no use as a test, since it is false for a folder that already exists;
    // `ec` tells a real failure apart.
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        error = "cannot use the data folder " + dir;
        return {};
    }
    return dir;
}
