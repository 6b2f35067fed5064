/*
 * Fills a script command table with rows that drive the engine, the pointer and key input, and the
 * player's state. A row pairs a name with a hint on its arguments, their count and a handler; the
 * handler returns false to refuse its arguments, and that ends the script run. Handlers index
 * their arguments unchecked, so the count given to Add must match what they read. They hold the
 * runner, engine, input driver and scene by reference, so these must outlive any use of the table.
 * Dumps are registered by name beside the commands, and the dump command looks them up.
 */
#include "app/script_commands.h"

#include <cmath>
#include <optional>
#include <string>

#include "app/script_runner.h"
#include "model/player_state_json.h"
#include "platform/automation/element_path.h"
#include "platform/automation/input_driver.h"
#include "platform/automation/scene_dump.h"
#include "platform/automation/script_commands.h"
#include "platform/core/random.h"

namespace {
using Args = ScriptCommands::Args;

// The comma sets `out` and then returns true as the result; returning the assignment alone would
// report "off" as a bad argument.
bool OnOff(const std::string& s, bool& out) {
    if (s == "on") return out = true, true;
    if (s == "off") return out = false, true;
    return false;
}

// Reads the first two arguments and writes x and y only when both parse, so a refused command
// sends no pointer event.
bool Point(const Args& a, float& x, float& y) {
    double dx = 0, dy = 0;
    if (!ScriptCommands::ParseDouble(a[0], dx) || !ScriptCommands::ParseDouble(a[1], dy))
        return false;
    x = static_cast<float>(dx);
    y = static_cast<float>(dy);
    return true;
}
}  // namespace

void AddRunnerCommands(ScriptRunner& runner) {
    ScriptCommands& table = runner.commands();
    Engine& engine = runner.engine();
    table.Add("frames", "a whole number of frames", 1, [&runner](const Args& a, std::string&) {
        long long n;
        // The upper limit keeps the value within an int for the cast below. Zero is accepted and
        // steps nothing.
        if (!ScriptCommands::ParseInt(a[0], n) || n < 0 || n > 10'000'000) return false;
        runner.StepFrames(static_cast<int>(n));
        return true;
    });
    table.Add("wait", "seconds", 1, [&runner, &engine](const Args& a, std::string&) {
        double s;
        if (!ScriptCommands::ParseDouble(a[0], s) || s < 0 || s > 1e6) return false;
        // Counted in unscaled time, so the game's time scale does not stretch the wait. Whole
        // frames are stepped until the target is reached: from frame 0, 0.5 s takes 30 frames, and
        // 0.51 s takes 31, as 30 frames make only 500000 of the 510000 microseconds. The loop must
        // also test quit(), because StepFrames does nothing after a quit and the time would never
        // reach the target.
        const int64_t target =
            engine.unscaledTimeMicros() + static_cast<int64_t>(std::llround(s * 1e6));
        while (engine.unscaledTimeMicros() < target && !runner.quit()) runner.StepFrames(1);
        return true;
    });
    table.Add("utc", "seconds since 1970 (years 1 to 9999)", 1,
              [&runner](const Args& a, std::string&) {
                  // Years 1 to 9999: the game's dates go no further, and past
                  // them the calendar conversion overflows.
                  static const double kFirst = static_cast<double>(Clock::FromCalendar(1, 1, 1));
                  // One past the last whole second and compared with >=, so fractions within that
                  // second, such as 23:59:59.5, are still accepted.
                  static const double kEnd =
                      static_cast<double>(Clock::FromCalendar(9999, 12, 31, 23, 59, 59)) + 1.0;
                  double s;
                  if (!ScriptCommands::ParseDouble(a[0], s) || s < kFirst || s >= kEnd)
                      return false;
                  runner.clock().SetUtc(s);
                  return true;
              });
    table.Add("seed", "a whole number", 1, [](const Args& a, std::string&) {
        long long n;
        if (!ScriptCommands::ParseInt(a[0], n)) return false;
        // A negative seed wraps modulo 2^64, so -1 becomes 18446744073709551615 and gives a
        // repeatable start like any other number.
        Random::InitState(static_cast<uint64_t>(n));
        return true;
    });
    table.Add("pause", "on or off", 1, [&engine](const Args& a, std::string&) {
        bool on;
        if (!OnOff(a[0], on)) return false;
        engine.SendApplicationPause(on);
        return true;
    });
    table.Add("focus", "on or off", 1, [&engine](const Args& a, std::string&) {
        bool on;
        if (!OnOff(a[0], on)) return false;
        engine.SendApplicationFocus(on);
        return true;
    });
    table.Add("quit", "no arguments", 0, [&runner](const Args&, std::string&) {
        runner.Quit();
        return true;
    });
    // Only flags are set here. Whoever called Run checks aborted() afterwards and calls
    // GameApp::Abort in place of sending the quit.
    table.Add("abort", "no arguments", 0, [&runner](const Args&, std::string&) {
        runner.Abort();
        return true;
    });
    // The name is looked up when the command runs, so dumps added after this row, such as "scene"
    // and "state", are found too.
    table.Add("dump", "one of what it knows", 1, [&table](const Args& a, std::string& err) {
        const ScriptCommands::Dump* dump = table.FindDump(a[0]);
        if (!dump) {
            err = "nothing to dump called " + a[0];
            return false;
        }
        // The inner pair starts with a string, so the JSON library builds an object keyed by the
        // dump's name: `dump engine` prints {"engine":{...}}.
        table.Print(nlohmann::json{{a[0], (*dump)()}});
        return true;
    });
    table.AddDump("engine", [&runner, &engine] {
        return nlohmann::json{
            {"frameCount", engine.frameCount()},
            {"time", static_cast<double>(engine.timeMicros()) / 1e6},
            {"unscaledTime", static_cast<double>(engine.unscaledTimeMicros()) / 1e6},
            {"timeScale", engine.timeScale()},
            {"utc", runner.clock().UtcNow()}};
    });
}

// Input: the same pointer and key events the window feeds.
void AddInputCommands(ScriptCommands& table, InputDriver& input, Scene& scene) {
    table.AddDump("scene", [&scene] { return DumpScene(scene); });
    // A path may be "*/A/B": the topmost active element ending with A/B.
    table.Add("tap", "a path", 1, [&input, &scene](const Args& a, std::string& error) {
        // The path is resolved each time the command runs, so it refers to the scene as it stands
        // at that point in the script.
        if (!input.Tap(ResolveScriptPath(scene, a[0])))
            return error = "nothing to tap at " + a[0], false;
        return true;
    });
    table.Add("drag", "two paths", 2, [&input, &scene](const Args& a, std::string& error) {
        if (!input.Drag(ResolveScriptPath(scene, a[0]), ResolveScriptPath(scene, a[1])))
            return error = "cannot drag from " + a[0] + " to " + a[1], false;
        return true;
    });
    table.Add("swipe", "X1 Y1 X2 Y2", 4, [&input](const Args& a, std::string&) {
        double v[4];
        // All four numbers are parsed before the swipe starts, so a bad last one leaves the input
        // untouched.
        for (int i = 0; i < 4; ++i) {
            if (!ScriptCommands::ParseDouble(a[static_cast<size_t>(i)], v[i])) return false;
        }
        input.Swipe(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                    static_cast<float>(v[3]));
        return true;
    });
    table.Add("press", "X Y (screen pixels)", 2, [&input](const Args& a, std::string&) {
        float x, y;
        if (!Point(a, x, y)) return false;
        input.PressAt(x, y);
        return true;
    });
    table.Add("move", "X Y (screen pixels)", 2, [&input](const Args& a, std::string&) {
        float x, y;
        if (!Point(a, x, y)) return false;
        input.MoveTo(x, y);
        return true;
    });
    table.Add("release", "X Y (screen pixels)", 2, [&input](const Args& a, std::string&) {
        float x, y;
        if (!Point(a, x, y)) return false;
        input.ReleaseAt(x, y);
        return true;
    });
    table.Add("key", "back", 1, [&input](const Args& a, std::string&) {
        if (a[0] != "back") return false;
        input.KeyBack();
        return true;
    });
}

void AddPlayerStateCommands(ScriptCommands& table) {
    table.AddDump("state", [] { return DumpPlayerState(); });
    // set FIELD VALUE | set FIELD[INDEX] VALUE
    table.Add("set", "a field and a value", 2, [](const Args& a, std::string& error) {
        std::string field = a[0];
        std::optional<int> index;
        if (auto open = field.find('['); open != std::string::npos) {
            long long i = 0;
            // For "name[3]" the bracket is at 4 and the size is 7, so substr(5, 1) yields "3". The
            // test for the closing bracket has to come first: with "name[" the length 5 - 4 - 2
            // would wrap below zero.
            if (field.back() != ']' ||
                !ScriptCommands::ParseInt(field.substr(open + 1, field.size() - open - 2), i) ||
                i < 0 || i > 1000000) {
                error = "bad index in " + field;
                return false;
            }
            index = static_cast<int>(i);
            field = field.substr(0, open);
        }
        // Without brackets `index` stays empty, which tells a plain field apart from element 0.
        // The value is passed on as the text the script gave.
        return SetPlayerStateField(field, index, a[1], error);
    });
}
