/*
 * Checks how a job's paths are rewritten when its script moves to another folder. One test takes
 * single paths through RebasedPath, the other a whole JobPathTexts, whose skip list holds several
 * paths in one text.
 */
#include <gtest/gtest.h>

#include "job/RebasedPaths.h"

using namespace zarvo;

// The texts a script saved into another folder holds, from the names alone:
// no file is looked at and no link followed.
TEST(RebasedPaths, EachRelativePathIsWrittenFromTheNewFolderOrAsTheAbsolutePathInUse)
{
    const struct {
        const char* what;
        std::string path;
        std::string newFolder;
        std::string written;
    } rows[] = {
        {"the same folder", "src", "/j", "src"},
        {"the same folder spelt with a slash", "../src", "/j/", "../src"},
        {"a subfolder", "sub/src", "/j/sub", "src"},
        {"a folder's own path", "sub/", "/j/sub", "."},
        {"a trailing slash kept", "./sub/deeper/", "/j/sub", "deeper/"},
        {"a sibling", "src", "/k", "/j/src"},
        {"a parent", "src", "/", "j/src"},
        {"a .. step after the new folder", "sub/../src", "/j/sub", "/j/sub/../src"},
        {"a wildcard skip entry", "sub/skipme/*.*", "/j/sub", "skipme/*.*"},
        {"a name that is not UTF-8", "d\xe9j\xe0/x.txt", "/j/d\xe9j\xe0", "x.txt"},
        {"a name only alike", "subway/x", "/j/sub", "/j/subway/x"},
        {"an absolute path", "/abs/x", "/k", "/abs/x"},
        {"an empty field", "", "/k", ""},
    };
    // The old folder is /j in each row: src means /j/src, which is src again from /j but lies
    // outside /k and is written in full there.
    for (const auto& row : rows)
        EXPECT_EQ(RebasedPath(row.path, "/j", row.newFolder), row.written) << row.what;
    EXPECT_EQ(RebasedPath("src", "", "/k"), "src") << "no folder to take it from: nothing is made up";
}

TEST(RebasedPaths, EveryPathFieldAndEverySkipEntryIsRewritten)
{
    const JobPathTexts texts{"sub/src", "sub/a/*.*\r\n/abs/b\r\nc\r\n", "sub/file_id.diz", "", "x.txt", "zips"};
    EXPECT_EQ(RebasedPathTexts(texts, "/j", "/j/sub"),
              (JobPathTexts{"src", "a/*.*\r\n/abs/b\r\n/j/c\r\n", "file_id.diz", "", "/j/x.txt", "/j/zips"}));
    EXPECT_EQ(RebasedPathTexts(texts, "/j", "/j"), texts);
}
