// A script line's words: double quotes keep spaces inside one word.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "platform/testing/harness.h"

TEST(ScriptQuotesTest, QuotedStretchesAreOneWordWithoutTheirQuotes) {
    const struct {
        const char* line;
        std::vector<std::string> args;
    } cases[] = {
        {"echo a b", {"a", "b"}},
        {"echo \"Cell 12\"", {"Cell 12"}},
        {"echo */\"Cell 12\"/Item  x", {"*/Cell 12/Item", "x"}},
        {"echo \"\"", {""}},
        {"echo \"a  b\" \"c\"", {"a  b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Harness h;
        std::ostringstream out, err;
        ScriptRunner runner(h.engine(), h.clock(), out);
        std::vector<std::string> seen;
        runner.commands().Add("echo", "words", -4,
                              [&seen](const ScriptCommands::Args& a, std::string&) {
                                  // The words are copied out so that they can be compared after
                                  // the run has ended.
                                  seen = a;
                                  return true;
                              });
        std::istringstream script(std::string(c.line) + "\n");
        ASSERT_TRUE(runner.Run(script, err)) << err.str();
        EXPECT_EQ(seen, c.args);
    }
}
