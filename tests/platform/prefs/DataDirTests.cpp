#include "platform/prefs/DataDir.h"

#include <gtest/gtest.h>

namespace {

using platform::prefs::ResolveDataDir;

TEST(DataDirTests, FollowsTheXdgRules) {
    EXPECT_EQ(ResolveDataDir("/data/home", "/home/ann"), "/data/home/bx");
    EXPECT_EQ(ResolveDataDir(nullptr, "/home/ann"), "/home/ann/.local/share/bx");
    EXPECT_EQ(ResolveDataDir("", "/home/ann"), "/home/ann/.local/share/bx");
    EXPECT_EQ(ResolveDataDir("relative/dir", "/home/ann"), "/home/ann/.local/share/bx");
    EXPECT_EQ(ResolveDataDir(nullptr, nullptr), "bx-data");
}

} // namespace
