#include <QUrl>
#include <gtest/gtest.h>

#include "platform/LocalFileUrl.h"

using namespace zarvo;

// The desktop's opener gets the URL's encoded form and decodes it to bytes.
TEST(LocalFileUrl, CarriesEveryByteOfThePath)
{
    const struct {
        std::string path;
        const char* encoded;
    } cases[] = {
        {"/tmp/notes\xfd/file_id.diz", "file:///tmp/notes%FD/file_id.diz"},
        {"/tmp/a b/#1%.nfo", "file:///tmp/a%20b/%231%25.nfo"},
        {"/tmp/caf\xc3\xa9.nfo", "file:///tmp/caf%C3%A9.nfo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoded);
        const QUrl url = LocalFileUrl(c.path);
        EXPECT_TRUE(url.isValid());
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_EQ(url.toEncoded().toStdString(), c.encoded);
    }
}

TEST(LocalFileUrl, IsTheToolkitsOwnForAUtf8Path)
{
    const std::string path = "/home/me/caf\xc3\xa9 #2/rel.nfo";
    EXPECT_EQ(LocalFileUrl(path), QUrl::fromLocalFile(QString::fromStdString(path)));
    EXPECT_EQ(LocalFileUrl(path).toLocalFile().toStdString(), path);
}

TEST(LocalFileUrl, ARelativePathIsTakenFromTheCurrentFolder)
{
    const QUrl url = LocalFileUrl("notes/rel.nfo");
    EXPECT_EQ(url.toLocalFile().toStdString(), (std::filesystem::current_path() / "notes/rel.nfo").string());
}
