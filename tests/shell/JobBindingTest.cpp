// Each field of the job and its control hold the same value: a field set
// in code shows in its control, and an edit of the control sets the field.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QWheelEvent>

#include "MainWindowFixture.h"
#include "shell/BevelPanel.h"

using namespace zarvo;

namespace {

struct BindingCase {
    const char* name;
    std::function<void(PackagingJob&)> setInCode;
    std::function<std::string(MainWindow&)> control; // what the control shows
    std::string shown;
    std::function<void(MainWindow&)> edit; // the user's edit
    std::function<std::string(PackagingJob&)> field;
    std::string edited;
};

void PrintTo(const BindingCase& b, std::ostream* os)
{
    *os << b.name;
}

std::string yesNo(bool b)
{
    return b ? "yes" : "no";
}

// Shows only the page that holds the control, so that a click lands on it.
void reveal(QWidget* w)
{
    QWidget* page = w;
    while (page->parentWidget() && page->parentWidget()->objectName() != "clientArea")
        page = page->parentWidget();
    for (QWidget* sibling : page->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (sibling->objectName().endsWith("Page"))
            sibling->setVisible(sibling == page);
}

void click(QWidget* w)
{
    reveal(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
}

void retype(QLineEdit* box, const char* text)
{
    reveal(box);
    box->selectAll();
    QTest::keyClicks(box, text);
}

using PanelOf = BevelPanel* (*)(MainWindow&);

BindingCase pathPanel(const char* name, PanelOf panel, void (PackagingJob::*set)(const std::string&),
                      const std::string& (PackagingJob::*get)() const)
{
    return {name,
            [set](PackagingJob& j) { (j.*set)("/chosen/in/code"); },
            [panel](MainWindow& w) { return panel(w)->text().toStdString(); },
            "/chosen/in/code",
            [panel](MainWindow& w) { panel(w)->setText("/set/on/the/panel"); },
            [get](PackagingJob& j) { return (j.*get)(); },
            "/set/on/the/panel"};
}

std::vector<BindingCase> bindingCases()
{
    return {
        pathPanel(
            "SourcePath", [](MainWindow& w) { return part<BevelPanel>(sourcePage(w), "sourcePanel"); },
            &PackagingJob::setSourcePath, &PackagingJob::sourcePath),
        pathPanel(
            "DizPath", [](MainWindow& w) { return part<BevelPanel>(dizPage(w), "dizPanel"); },
            &PackagingJob::setDizPath, &PackagingJob::dizPath),
        pathPanel(
            "NfoPath", [](MainWindow& w) { return part<BevelPanel>(nfoPage(w), "nfoPanel"); },
            &PackagingJob::setNfoPath, &PackagingJob::nfoPath),
        pathPanel(
            "ExtraPath", [](MainWindow& w) { return part<BevelPanel>(nfoPage(w), "extraPanel"); },
            &PackagingJob::setExtraPath, &PackagingJob::extraPath),
        pathPanel(
            "ZipFolder", [](MainWindow& w) { return part<BevelPanel>(zipPage(w), "zipFolderPanel"); },
            &PackagingJob::setZipFolder, &PackagingJob::zipFolder),
        {"SkipList", [](PackagingJob& j) { j.setSkipList("/src/a/*.*\r\n/src/b.txt\r\n"); },
         [](MainWindow& w) { return part<QPlainTextEdit>(skipPage(w), "skipListEdit")->toPlainText().toStdString(); },
         "/src/a/*.*\n/src/b.txt\n",
         [](MainWindow& w) { part<QPlainTextEdit>(skipPage(w), "skipListEdit")->setPlainText("/src/c/*.*\n"); },
         [](PackagingJob& j) { return j.skipList(); }, "/src/c/*.*\r\n"},
        {"DizAutoNumber", [](PackagingJob& j) { j.setDizAutoNumber(true); },
         [](MainWindow& w) { return yesNo(part<QRadioButton>(dizPage(w), "numberingOption")->isChecked()); }, "yes",
         [](MainWindow& w) { click(part<QRadioButton>(dizPage(w), "noNumberingOption")); },
         [](PackagingJob& j) { return yesNo(j.dizAutoNumber()); }, "no"},
        {"DizColumn", [](PackagingJob& j) { j.setDizColumn("12"); },
         [](MainWindow& w) { return part<QLineEdit>(dizPage(w), "columnEdit")->text().toStdString(); }, "12",
         [](MainWindow& w) { retype(part<QLineEdit>(dizPage(w), "columnEdit"), "7"); },
         [](PackagingJob& j) { return j.dizColumn(); }, "7"},
        {"DizLine", [](PackagingJob& j) { j.setDizLine("4"); },
         [](MainWindow& w) { return part<QLineEdit>(dizPage(w), "lineEdit")->text().toStdString(); }, "4",
         [](MainWindow& w) { retype(part<QLineEdit>(dizPage(w), "lineEdit"), "15"); },
         [](PackagingJob& j) { return j.dizLine(); }, "15"},
        {"ExtraFirstZipOnly", [](PackagingJob& j) { j.setExtraFirstZipOnly(1); },
         [](MainWindow& w) { return yesNo(part<QCheckBox>(nfoPage(w), "firstZipOnlyCheck")->isChecked()); }, "yes",
         [](MainWindow& w) { click(part<QCheckBox>(nfoPage(w), "firstZipOnlyCheck")); },
         [](PackagingJob& j) { return std::to_string(j.extraFirstZipOnly()); }, "0"},
        {"ExtraKind", [](PackagingJob& j) { j.setExtraKind(ExtraKind::File); },
         [](MainWindow& w) {
             return yesNo(part<QRadioButton>(nfoPage(w), "fileOption")->isChecked()) + "/" +
                    yesNo(part<QRadioButton>(nfoPage(w), "directoryOption")->isChecked());
         },
         "yes/no", [](MainWindow& w) { click(part<QRadioButton>(nfoPage(w), "directoryOption")); },
         [](PackagingJob& j) { return yesNo(j.extraKind() == ExtraKind::Directory); }, "yes"},
        {"ArchiveName", [](PackagingJob& j) { j.setArchiveName("demo"); },
         [](MainWindow& w) { return part<QLineEdit>(zipPage(w), "archiveNameEdit")->text().toStdString(); }, "demo",
         [](MainWindow& w) { QTest::keyClicks(part<QLineEdit>(zipPage(w), "archiveNameEdit"), "xyz"); },
         [](PackagingJob& j) { return j.archiveName(); }, "demoxy"},
        {"ArchiveNameLimit", [](PackagingJob& j) { j.setArchiveNameLimit(20); },
         [](MainWindow& w) { return std::to_string(part<QLineEdit>(zipPage(w), "archiveNameEdit")->maxLength()); },
         "20",
         [](MainWindow& w) {
             QTest::keyClicks(part<QLineEdit>(zipPage(w), "archiveNameEdit"), "abcdefghijklmnopqrstuvw");
         },
         [](PackagingJob& j) { return j.archiveName(); }, "abcdefghijklmnopqrst"},
        {"VolumeSize", [](PackagingJob& j) { j.setVolumeSize(10); },
         [](MainWindow& w) { return std::to_string(part<RisingScrollBar>(zipPage(w), "sizeBar")->value()); }, "10",
         // The up arrow raises the value.
         [](MainWindow& w) {
             reveal(part<RisingScrollBar>(zipPage(w), "sizeBar"));
             QTest::mouseClick(part<RisingScrollBar>(zipPage(w), "sizeBar"), Qt::LeftButton, {}, QPoint(8, 3));
         },
         [](PackagingJob& j) { return std::to_string(j.volumeSize()); }, "11"},
        {"Compression", [](PackagingJob& j) { j.setCompression(5); },
         [](MainWindow& w) { return part<QComboBox>(zipPage(w), "compressionCombo")->currentText().toStdString(); },
         "Maximum", [](MainWindow& w) { part<QComboBox>(zipPage(w), "compressionCombo")->setCurrentIndex(1); },
         [](PackagingJob& j) { return std::to_string(j.compression()); }, "1"},
        {"ZipExtra", [](PackagingJob& j) { j.setZipExtra(true); },
         [](MainWindow& w) { return yesNo(part<QCheckBox>(zipPage(w), "maxZipCompressionCheck")->isChecked()); }, "yes",
         [](MainWindow& w) { click(part<QCheckBox>(zipPage(w), "maxZipCompressionCheck")); },
         [](PackagingJob& j) { return yesNo(j.zipExtra()); }, "no"},
        {"SourceIsIso", [](PackagingJob& j) { j.setSourceIsIso(true); },
         [](MainWindow& w) { return yesNo(part<QCheckBox>(sourcePage(w), "isoCheck")->isChecked()); }, "yes",
         [](MainWindow& w) { click(part<QCheckBox>(sourcePage(w), "isoCheck")); },
         [](PackagingJob& j) { return yesNo(j.sourceIsIso()); }, "no"},
        {"Archiver", [](PackagingJob& j) { j.setArchiver(Archiver::Ace); },
         [](MainWindow& w) {
             return yesNo(part<QRadioButton>(zipPage(w), "rarOption")->isChecked()) + "/" +
                    yesNo(part<QRadioButton>(zipPage(w), "aceOption")->isChecked());
         },
         "no/yes", [](MainWindow& w) { click(part<QRadioButton>(zipPage(w), "rarOption")); },
         [](PackagingJob& j) { return j.archiver() == Archiver::Rar ? "rar" : "ace"; }, "rar"},
        {"WorkDrive", [](PackagingJob& j) { j.setWorkDrive("/mnt/other"); },
         [](MainWindow& w) { return part<QComboBox>(sourcePage(w), "driveCombo")->currentText().toStdString(); },
         "/mnt/other", [](MainWindow& w) { part<QComboBox>(sourcePage(w), "driveCombo")->setCurrentIndex(0); },
         [](PackagingJob& j) { return j.workDrive(); }, "HOME"},
    };
}

class JobBinding : public MainWindowFixture, public ::testing::WithParamInterface<BindingCase> {};

} // namespace

TEST_P(JobBinding, FieldShowsInItsControlAndAnEditSetsTheField)
{
    const BindingCase& b = GetParam();
    // A work drive without room would be sent back to the home folder.
    drives.setFree("/", 5000000000ULL);
    b.setInCode(window->job());
    EXPECT_EQ(b.control(*window), b.shown);
    b.edit(*window);
    const std::string expected = b.edited == "HOME" ? places.homeDir.string() : b.edited;
    EXPECT_EQ(b.field(window->job()), expected);
}

INSTANTIATE_TEST_SUITE_P(EveryField, JobBinding, ::testing::ValuesIn(bindingCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowFixture, ControlsStartWithTheJobsStartValues)
{
    EXPECT_TRUE(part<QRadioButton>(dizPage(*window), "noNumberingOption")->isChecked());
    EXPECT_FALSE(part<QRadioButton>(dizPage(*window), "numberingOption")->isChecked());
    EXPECT_FALSE(part<QRadioButton>(nfoPage(*window), "fileOption")->isChecked());
    EXPECT_FALSE(part<QRadioButton>(nfoPage(*window), "directoryOption")->isChecked());
    EXPECT_TRUE(part<QRadioButton>(skipPage(*window), "directoryOption")->isChecked());
    EXPECT_TRUE(part<QRadioButton>(zipPage(*window), "rarOption")->isChecked());
    EXPECT_EQ(part<RisingScrollBar>(zipPage(*window), "sizeBar")->value(), 3);
    EXPECT_EQ(part<RisingScrollBar>(zipPage(*window), "sizeBar")->minimum(), 0);
    EXPECT_EQ(part<RisingScrollBar>(zipPage(*window), "sizeBar")->maximum(), 199);
    auto* levels = part<QComboBox>(zipPage(*window), "compressionCombo");
    ASSERT_EQ(levels->count(), 6);
    QStringList names;
    for (int i = 0; i < levels->count(); ++i)
        names << levels->itemText(i);
    EXPECT_EQ(names.join(","), "Store,Fastest,Fast,Normal,Good,Maximum");
    EXPECT_FALSE(levels->isEditable());
    EXPECT_EQ(levels->currentIndex(), 3);
    EXPECT_EQ(part<QLineEdit>(zipPage(*window), "archiveNameEdit")->maxLength(), 6);
    EXPECT_FALSE(part<QPushButton>(dizPage(*window), "testButton")->isEnabled());
    EXPECT_FALSE(part<QPushButton>(nfoPage(*window), "extraBrowseButton")->isEnabled());
    EXPECT_TRUE(part<QPlainTextEdit>(skipPage(*window), "skipListEdit")->isReadOnly());
    auto* drives = part<QComboBox>(sourcePage(*window), "driveCombo");
    ASSERT_EQ(drives->count(), 2);
    EXPECT_EQ(drives->itemText(0).toStdString(), places.homeDir.string());
}

TEST_F(MainWindowFixture, ClearingAnOptionInCodeSelectsNoPartner)
{
    window->job().setDizAutoNumber(true);
    window->job().setDizAutoNumber(false);
    EXPECT_FALSE(part<QRadioButton>(dizPage(*window), "numberingOption")->isChecked());
    EXPECT_FALSE(part<QRadioButton>(dizPage(*window), "noNumberingOption")->isChecked());
    EXPECT_FALSE(window->job().dizAutoNumber());

    window->job().setExtraKind(ExtraKind::Directory);
    window->job().setExtraKind(ExtraKind::Unset);
    EXPECT_FALSE(part<QRadioButton>(nfoPage(*window), "fileOption")->isChecked());
    EXPECT_FALSE(part<QRadioButton>(nfoPage(*window), "directoryOption")->isChecked());
}

TEST_F(MainWindowFixture, VolumeSizeScrollBarRaisesUpwardsAtBothEnds)
{
    auto* size = part<RisingScrollBar>(zipPage(*window), "sizeBar");
    window->showPage(Page::Zip);
    window->job().setVolumeSize(0);
    QTest::mouseClick(size, Qt::LeftButton, {}, QPoint(8, 3));
    EXPECT_EQ(window->job().volumeSize(), 1);
    window->job().setVolumeSize(199);
    QTest::mouseClick(size, Qt::LeftButton, {}, QPoint(8, size->height() - 3));
    EXPECT_EQ(window->job().volumeSize(), 198);
    QTest::keyClick(size, Qt::Key_Up);
    EXPECT_EQ(window->job().volumeSize(), 199);
    QTest::keyClick(size, Qt::Key_Down);
    EXPECT_EQ(window->job().volumeSize(), 198);

    const QPoint middle(8, size->height() / 2);
    QWheelEvent wheelUp(middle, size->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
    window->job().setVolumeSize(10);
    QApplication::sendEvent(size, &wheelUp);
    EXPECT_GT(window->job().volumeSize(), 10);
}

TEST_F(MainWindowFixture, RunViewSourcePanelIsTheSourcePath)
{
    window->setSourcePanelText("\"/src/demo\"");
    EXPECT_EQ(window->job().sourcePath(), "\"/src/demo\"");
    EXPECT_EQ(window->sourcePanelText(), "\"/src/demo\"");
    EXPECT_EQ(part<BevelPanel>(sourcePage(*window), "sourcePanel")->text(), "\"/src/demo\"");

    window->job().setSourcePath("/other");
    EXPECT_EQ(window->sourcePanelText(), "/other");
    EXPECT_EQ(part<BevelPanel>(sourcePage(*window), "sourcePanel")->text(), "/other");
}

// Names are bytes: a field that is no valid UTF-8 shows with replacement
// characters, and showing it changes nothing in the job.
TEST_F(MainWindowFixture, TextFieldsThatAreNoUtf8KeepTheirBytes)
{
    using Set = void (PackagingJob::*)(const std::string&);
    using Get = const std::string& (PackagingJob::*)() const;
    const struct {
        QWidget* control;
        Set set;
        Get get;
        std::string bytes;
    } cases[] = {
        {part<QWidget>(sourcePage(*window), "sourcePanel"), &PackagingJob::setSourcePath, &PackagingJob::sourcePath,
         "/r/src\xff"},
        {part<QWidget>(dizPage(*window), "dizPanel"), &PackagingJob::setDizPath, &PackagingJob::dizPath,
         "/r/d\xfe/file_id.diz"},
        {part<QWidget>(nfoPage(*window), "nfoPanel"), &PackagingJob::setNfoPath, &PackagingJob::nfoPath,
         "/r/rel\xe9.nfo"},
        {part<QWidget>(nfoPage(*window), "extraPanel"), &PackagingJob::setExtraPath, &PackagingJob::extraPath,
         "/r/\xc3(extra"},
        {part<QWidget>(zipPage(*window), "zipFolderPanel"), &PackagingJob::setZipFolder, &PackagingJob::zipFolder,
         "/r/zips\xfd"},
        {part<QWidget>(dizPage(*window), "columnEdit"), &PackagingJob::setDizColumn, &PackagingJob::dizColumn, "1\xff"},
        {part<QWidget>(dizPage(*window), "lineEdit"), &PackagingJob::setDizLine, &PackagingJob::dizLine, "\xfe"},
        {part<QWidget>(zipPage(*window), "archiveNameEdit"), &PackagingJob::setArchiveName, &PackagingJob::archiveName,
         "de\xffmo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        (window->job().*c.set)(c.bytes);
        EXPECT_EQ((window->job().*c.get)(), c.bytes);
        QWidget* shown = c.control;
        const QString text = qobject_cast<QLineEdit*>(shown) ? static_cast<QLineEdit*>(shown)->text()
                                                             : static_cast<BevelPanel*>(shown)->text();
        EXPECT_TRUE(text.contains(QChar::ReplacementCharacter)) << text.toStdString();
    }
    EXPECT_EQ(window->sourcePanelText(), "/r/src\xff") << "the run hands the archiver the field's bytes";

    // An edit still sets the field, from what the control then shows.
    retype(part<QLineEdit>(zipPage(*window), "archiveNameEdit"), "demo");
    EXPECT_EQ(window->job().archiveName(), "demo");
}

TEST_F(MainWindowFixture, AWorkDriveThatIsNoUtf8IsChosenByItsBytes)
{
    const std::string drive = dir.folder("media\xff").string();
    drives.setFree(drive, 5000000000ULL);
    window->job().setWorkDrive(drive);
    EXPECT_EQ(window->job().workDrive(), drive);
    auto* list = part<QComboBox>(sourcePage(*window), "driveCombo");
    ASSERT_EQ(list->currentIndex(), list->count() - 1) << "the drive is added to the list";

    list->setCurrentIndex(0);
    EXPECT_EQ(window->job().workDrive(), places.homeDir.string());
    list->setCurrentIndex(list->count() - 1);
    EXPECT_EQ(window->job().workDrive(), drive);
    EXPECT_TRUE(part<QLabel>(sourcePage(*window), "freeSpaceLabel")->text().contains("5000 Meg."))
        << "the free space of the drive's bytes";
}
