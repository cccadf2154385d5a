// File > Preview release...: the plan of the job in the window, read from
// the window's job and written nowhere.

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <map>

#include "MainWindowFixture.h"
#include "ScriptedArchiver.h"
#include "job/FileKinds.h"
#include "run/CheckLoadedJob.h"
#include "shell/ReleasePreviewDialog.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

class ReleasePreview : public MainWindowFixture {
protected:
    // Hands over the scripted archiver as the process runner, so the tests don't depend on an
    // installed archiver.
    ProcessRunner* processRunner() override { return &runner; }

    // Three zips of stored 500,000-byte volumes, the diz numbered on its
    // second line; the zip folder has too little room for them.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        PackagingJob& job = window->job();
        // Stored without compression, 1,200,000 bytes fill two volumes of 500,000 and part of a
        // third, hence the three zips the tests count.
        dir.file("src/data.bin", std::string(1200000, 'x'));
        job.setSourcePath(dir.folder("src").string());
        job.setWorkDrive(dir.folder("drive").string());
        job.setDizPath(dir.file("user/file_id.diz", "\xDB\xDB Demo\r\nDisk xx/xx of the set\r\n").string());
        job.setNfoPath(dir.file("user/demo.nfo", "\xC9\xCD\xBB nfo\r\n").string());
        job.setZipFolder(dir.folder("zips").string());
        job.setArchiveName("demo");
        job.setVolumeSize(1);
        job.setCompression(0);
        job.setDizAutoNumber(true);
        job.setDizColumn("6");
        job.setDizLine("2");
        drives.setFree("/", 1ull << 40);
        // 1,000 bytes can't hold the zips. That brings a warning among the remarks, while the plan
        // is still listed.
        drives.setFree(job.zipFolder(), 1000);
    }

    ReleasePreviewDialog* openPreview()
    {
        // The dialog isn't modal, so trigger returns with it open. Called again while it is open,
        // this gives back the same dialog, not a second one.
        windowAction(*window, "previewReleaseAction")->trigger();
        return previewDialog(*window);
    }

    // Every file and folder of the test's folder with its size and time.
    std::map<std::string, std::string> listing() const
    {
        // Bytes are not compared: a rewrite to the same size shows in the file's time, and an
        // entry made or removed shows in the time of its folder.
        std::map<std::string, std::string> entries;
        for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
            const auto time = fs::last_write_time(e.path()).time_since_epoch().count();
            entries[e.path().string()] =
                (e.is_regular_file() ? std::to_string(e.file_size()) : "folder") + " " + std::to_string(time);
        }
        return entries;
    }

    static std::string text(const QLabel* label) { return label->text().toStdString(); }
    static std::string shown(const QTextEdit* view) { return view->toPlainText().toStdString(); }

    ScriptedArchiver runner;
};

} // namespace

TEST_F(ReleasePreview, ListsTheZipsAndShowsTheChosenZipsNumberedDizInCp437)
{
    int jobChanges = 0;
    // Counts a change to any field; the count is checked before the test itself changes the
    // archive name further down.
    window->job().subscribe([&jobChanges](JobField) { ++jobChanges; });
    const auto before = listing();

    ReleasePreviewDialog* preview = openPreview();
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(preview->isModal());
    // planArea shows the list for a plan and the reason label for a failed check, so the reason is
    // printed if the list isn't up.
    ASSERT_EQ(preview->planArea->currentWidget(), preview->zipList) << text(preview->reasonLabel);
    ASSERT_EQ(preview->zipList->count(), 3);
    // Rows count from 0, so item 1 is the second zip with the second volume. Its 500,000 bytes
    // read 0.50 MB, with 1,000,000 bytes to the MB.
    EXPECT_EQ(preview->zipList->item(1)->text().toStdString(),
              "demo02.zip  demo.part2.rar 0.50 MB, file_id.diz 02/03, demo.nfo");
    EXPECT_TRUE(text(preview->totalsLabel).starts_with("3 zips, source 1,200,000 bytes")) << text(preview->totalsLabel);
    EXPECT_TRUE(text(preview->remarksLabel).starts_with("warning: the zip folder ")) << text(preview->remarksLabel);

    preview->zipList->setCurrentRow(1);
    // The byte DB is a full block in CP437, and the selected row decides the number: zip 2 of 3
    // gives 02/03.
    EXPECT_EQ(shown(preview->dizView), "\u2588\u2588 Demo\nDisk 02/03 of the set\n");
    EXPECT_TRUE(shown(preview->nfoView).starts_with("\u2554\u2550\u2557 nfo\n")) << shown(preview->nfoView);
    // The user's nfo holds no such line; the preview shows the nfo with the line added at its end.
    EXPECT_TRUE(shown(preview->nfoView).ends_with("Packaged with Zarvo32\n")) << shown(preview->nfoView);
    EXPECT_EQ(preview->dizView->font().family(), "DejaVu Sans Mono");
    const QFontMetrics metrics(preview->dizView->font());
    // Measured on the viewport, which leaves out the frame and scroll bar, so a full line of 80
    // characters has room.
    EXPECT_GE(preview->dizView->viewport()->width(), metrics.horizontalAdvance(QString(80, 'M')));

    // Bytes that are no UTF-8 show as such when the switch is on.
    preview->utf8Box->setChecked(true);
    // DB opens a two-byte sequence in UTF-8, but here neither one is followed by a continuation
    // byte, so each becomes a replacement character of its own.
    EXPECT_EQ(shown(preview->dizView), "\uFFFD\uFFFD Demo\nDisk 02/03 of the set\n");

    EXPECT_EQ(listing(), before) << "the preview writes nothing";
    EXPECT_EQ(jobChanges, 0);

    // The preview stays open beside the job and follows it on Refresh.
    window->job().setArchiveName("other");
    // Still the old name: a change to the job alone doesn't renew the list.
    EXPECT_EQ(preview->zipList->item(0)->text().toStdString().substr(0, 10), "demo01.zip");
    QTest::mouseClick(preview->refreshButton, Qt::LeftButton);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->zipList->item(0)->text().toStdString().substr(0, 11), "other01.zip");
    EXPECT_EQ(openPreview(), preview) << "one preview at a time";
}

TEST_F(ReleasePreview, AFailedCheckShowsItsReasonInPlaceOfTheList)
{
    const std::string missing = (dir.path() / "user/gone.nfo").string();
    window->job().setNfoPath(missing);
    const auto before = listing();

    ReleasePreviewDialog* preview = openPreview();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->planArea->currentWidget(), preview->reasonLabel);
    EXPECT_EQ(text(preview->reasonLabel), NotThereReason("nfo", missing));
    // Nothing of a plan stands beside the reason: the list, the totals and the diz are empty.
    EXPECT_EQ(preview->zipList->count(), 0);
    EXPECT_TRUE(preview->totalsLabel->text().isEmpty());
    EXPECT_TRUE(preview->dizView->toPlainText().isEmpty());
    EXPECT_EQ(listing(), before) << "the preview writes nothing";

    // Put right in the window, the job plans on Refresh.
    window->job().setNfoPath(dir.file("user/gone.nfo", "nfo\r\n").string());
    preview->refreshButton->click();
    EXPECT_EQ(preview->planArea->currentWidget(), preview->zipList) << text(preview->reasonLabel);
    EXPECT_EQ(preview->zipList->count(), 3);
}

// An nfo written in UTF-8 starts shown as UTF-8 with a word on how DOS
// viewers draw it; a CP437 or ASCII one starts in CP437 with no word.
TEST_F(ReleasePreview, AUtf8NfoStartsShownAsUtf8WithANoteAndCp437OnesDoNot)
{
    const struct {
        const char* what;
        std::string nfo;
        bool utf8;
        const char* shownFirst;
    } cases[] = {
        {"UTF-8 blocks", "\xE2\x96\x88 caf\xC3\xA9\r\n", true, "\u2588 caf\u00E9\n"},
        {"CP437 blocks", "\xDB\xDB\xB0 nfo\r\n", false, "\u2588\u2588\u2591 nfo\n"},
        {"plain ASCII", "plain nfo\r\n", false, "plain nfo\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->job().setNfoPath(dir.file("user/demo.nfo", c.nfo).string());
        ReleasePreviewDialog* preview = openPreview();
        ASSERT_TRUE(preview);
        // The nfo's path is the same in each case and the preview stays open from the first one
        // on, so Refresh is what brings in the new bytes.
        QTest::mouseClick(preview->refreshButton, Qt::LeftButton);
        ASSERT_EQ(preview->planArea->currentWidget(), preview->zipList) << text(preview->reasonLabel);
        // The box is set from the nfo just read, so the checked state of the first case doesn't
        // carry over to the next.
        EXPECT_EQ(preview->utf8Box->isChecked(), c.utf8);
        EXPECT_EQ(preview->utf8Note->isVisible(), c.utf8);
        EXPECT_EQ(text(preview->utf8Note), "This nfo is UTF-8: DOS viewers show it as CP437 block characters.");
        EXPECT_TRUE(shown(preview->nfoView).starts_with(c.shownFirst)) << shown(preview->nfoView);
    }

    // Unchecked, the UTF-8 nfo shows as DOS viewers draw it.
    window->job().setNfoPath(dir.file("user/demo.nfo", cases[0].nfo).string());
    QTest::mouseClick(previewDialog(*window)->refreshButton, Qt::LeftButton);
    // Refresh has checked the box again for the UTF-8 nfo, so this is a real switch. Each byte now
    // becomes a character: the block's E2 96 88 gives three and the accented letter's C3 A9 gives
    // two.
    previewDialog(*window)->utf8Box->setChecked(false);
    EXPECT_TRUE(shown(previewDialog(*window)->nfoView).starts_with("\u0393\u00FB\u00EA caf\u251C\u2310\n"))
        << shown(previewDialog(*window)->nfoView);
}
