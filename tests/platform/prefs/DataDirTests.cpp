/*
 * Checks that the data folder comes from an absolute first path, else from the home folder, else
 * from a relative fallback, and that default settings follow the environment.
 */
#include "platform/prefs/DataDir.h"
#include "platform/prefs/SqlitePrefsStorage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using platform::prefs::ResolveDataDir;

TEST(DataDirTests, FollowsTheXdgRules) {
    EXPECT_EQ(ResolveDataDir("/data/home", "/home/ann"), "/data/home/bx");
    EXPECT_EQ(ResolveDataDir(nullptr, "/home/ann"), "/home/ann/.local/share/bx");
    EXPECT_EQ(ResolveDataDir("", "/home/ann"), "/home/ann/.local/share/bx");
    EXPECT_EQ(ResolveDataDir("relative/dir", "/home/ann"), "/home/ann/.local/share/bx");
    EXPECT_EQ(ResolveDataDir(nullptr, nullptr), "bx-data");
}

TEST(DataDirTests, SettingsDefaultToTheUsersDataFolder) {
    const char* before = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv. An unset variable is later
    // unset again, not left empty.
    const std::string saved = before != nullptr ? before : "";
    ::setenv("XDG_DATA_HOME", "/var/tmp/xdg-test", 1);
    EXPECT_EQ(platform::prefs::PrefsSettings{}.DataDir, "/var/tmp/xdg-test/bx");
    if (before != nullptr) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

} // namespace
