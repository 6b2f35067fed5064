/*
 * Runs ParseOptions on argument lists with and without --renderer, expecting Automatic when it is
 * absent and a refusal when its value is unknown or lacking.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

TEST(RendererOptionTest, ChoosesOrRefuses) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        RendererChoice choice;
    };
    const Case cases[] = {
        {{}, true, RendererChoice::Automatic},
        {{"--renderer", "software"}, true, RendererChoice::Software},
        {{"--renderer", "accelerated"}, true, RendererChoice::Accelerated},
        {{"--renderer", "opengl"}, false, RendererChoice::Automatic},
        {{"--renderer"}, false, RendererChoice::Automatic},
    };
    for (const Case& c : cases) {
        std::string error;
        auto o = ParseOptions(c.args, error);
        // Calling back() on an empty vector is undefined, so the case without arguments prints an
        // empty string.
        ASSERT_EQ(bool(o), c.ok) << (c.args.empty() ? "" : c.args.back());
        if (o) {
            EXPECT_EQ(o->renderer, c.choice);
        } else {
            EXPECT_NE(error.find("--renderer"), std::string::npos) << error;
        }
    }
}
