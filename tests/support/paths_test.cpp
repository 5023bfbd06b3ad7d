/*
 * Checks the path-string helpers on mixed separators: both backslash and slash split a path,
 * trailing separators and blanks are handled, and URLs and UNC-style names count as full paths.
 */
#include "support/paths.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(Paths, SplitsFullPathsTrailingSeparatorsAndSlashes) {
    EXPECT_EQ(GetFileName("C:\\data/sub\\x.txt"), QString("x.txt"));
    EXPECT_EQ(GetFileName("plain.txt"), QString("plain.txt"));
    // A path ending in a separator has an empty file name.
    EXPECT_EQ(GetFileName("/data/"), QString());
    EXPECT_EQ(GetPath("/data/site1.dat"), QString("/data"));
    EXPECT_EQ(GetPath("C:\\data\\site1.dat"), QString("C:\\data"));
    EXPECT_EQ(GetPath("plain.txt"), QString());
    EXPECT_EQ(GetFileNameFromURL("http://host/a/b/files.txt"), QString("files.txt"));
    EXPECT_EQ(GetFileNameFromURL("files.txt"), QString("files.txt"));
    EXPECT_TRUE(IsFullPath("/home/user"));
    EXPECT_TRUE(IsFullPath("C:\\Data"));
    EXPECT_TRUE(IsFullPath("http://host/x"));
    // A leading double backslash counts as a full path, while an empty string does not.
    EXPECT_TRUE(IsFullPath("\\\\server//share"));
    EXPECT_FALSE(IsFullPath("data\\site1.dat"));
    EXPECT_FALSE(IsFullPath(""));
    EXPECT_EQ(AddTrailingSlash(""), QString());
    EXPECT_EQ(AddTrailingSlash("C:\\Data\\"), QString("C:\\Data\\"));
    // A separator is added only when none ends the text, and it is the platform's native one;
    // empty text stays empty.
    EXPECT_EQ(AddTrailingSlash("/data"), QString("/data") + NativeSeparator());
    // The surrounding blanks are trimmed first, and then only one of the two trailing backslashes
    // is dropped.
    EXPECT_EQ(RemoveTrailingSlash("  C:\\Data\\\\  "), QString("C:\\Data\\"));
    EXPECT_EQ(RemoveTrailingSlash("/data/"), QString("/data"));
    EXPECT_EQ(RemoveTrailingSlash("   "), QString());
    EXPECT_EQ(ConvertSlashes("a\\b/c", true), QString("a/b/c"));
    EXPECT_EQ(ConvertSlashes("a\\b/c", false), QString("a\\b\\c"));
    const QString native = ToNativeSeparators("data\\sub/x.dat");
    EXPECT_EQ(native, QString("data") + NativeSeparator() + "sub" + NativeSeparator() + "x.dat");
}
