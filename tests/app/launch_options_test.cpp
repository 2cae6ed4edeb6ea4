/*
 * Checks command-line parsing, which yields a variant of either the options or an error string,
 * and the message for a display that cannot be opened.
 */
#include "app/launch_options.h"

#include <gtest/gtest.h>
#include <vector>

namespace veltaro {
namespace {

std::variant<LaunchOptions, std::string> parsed(std::vector<const char*> arguments) {
    // The parser takes argc and argv as main gets them, so the program name must fill slot 0 ahead
    // of the options.
    arguments.insert(arguments.begin(), "veltaro");
    return parseLaunchOptions(static_cast<int>(arguments.size()), arguments.data());
}

TEST(LaunchOptionsTest, HelpAndVersionAreRecognisedAndToolkitOptionsPassThrough) {
    EXPECT_TRUE(std::get<LaunchOptions>(parsed({"--help"})).help);
    EXPECT_TRUE(std::get<LaunchOptions>(parsed({"-h"})).help);
    EXPECT_TRUE(std::get<LaunchOptions>(parsed({"--version"})).version);
    EXPECT_TRUE(std::get<LaunchOptions>(parsed({"--look-up"})).lookUp);
    // std::get throws if the variant holds the error string, so this line also checks that
    // single-dash options and their values are accepted.
    const auto plain = std::get<LaunchOptions>(parsed({"-platform", "xcb", "-session", "1a2b"}));
    EXPECT_FALSE(plain.help || plain.version || plain.lookUp);
}

TEST(LaunchOptionsTest, AnUnknownLongOptionIsNamed) {
    EXPECT_EQ(std::get<std::string>(parsed({"--verison"})), "unknown option '--verison'");
    // A valid option first does not hide a later bad one, and a bare "--" counts as unknown.
    EXPECT_EQ(std::get<std::string>(parsed({"--help", "--"})), "unknown option '--'");
}

TEST(LaunchOptionsTest, TheNoDisplayMessageSaysWhatWasTried) {
    // A null and an empty display name must give the same text.
    EXPECT_EQ(noDisplayMessage(nullptr), noDisplayMessage(""));
    EXPECT_NE(noDisplayMessage(nullptr).find("needs a graphical session (DISPLAY is not set)"),
              std::string::npos);
    EXPECT_NE(noDisplayMessage(":9").find("the display ':9' cannot be opened"), std::string::npos);
}

} // namespace
} // namespace veltaro
