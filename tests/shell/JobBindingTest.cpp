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

#include "Form1Fixture.h"
#include "shell/SSPanel.h"

using namespace zarvo;

namespace {

struct BindingCase {
    const char* name;
    std::function<void(PackagingJob&)> setInCode;
    std::function<std::string(Form1&)> control; // what the control shows
    std::string shown;
    std::function<void(Form1&)> edit;          // the user's edit
    std::function<std::string(PackagingJob&)> field;
    std::string edited;
};

void PrintTo(const BindingCase& b, std::ostream* os)
{
    *os << b.name;
}

std::string yesNo(bool b) { return b ? "yes" : "no"; }

template <class T>
T* c(Form1& w, const char* name)
{
    T* found = w.control<T>(name);
    if (!found)
        throw std::runtime_error(std::string("no control ") + name);
    return found;
}

// Shows only the page that holds the control, so that a click lands on it.
void reveal(QWidget* w)
{
    QWidget* page = w;
    while (page->parentWidget() && page->parentWidget()->objectName() != "client")
        page = page->parentWidget();
    for (QWidget* sibling : page->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (sibling->objectName().startsWith("Picture"))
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

BindingCase pathPanel(const char* name, const char* panel, void (PackagingJob::*set)(const std::string&),
                      const std::string& (PackagingJob::*get)() const)
{
    return {name,
            [set](PackagingJob& j) { (j.*set)("/chosen/in/code"); },
            [panel](Form1& w) { return c<SSPanel>(w, panel)->text().toStdString(); },
            "/chosen/in/code",
            [panel](Form1& w) { c<SSPanel>(w, panel)->setText("/set/on/the/panel"); },
            [get](PackagingJob& j) { return (j.*get)(); },
            "/set/on/the/panel"};
}

std::vector<BindingCase> bindingCases()
{
    return {
        pathPanel("SourcePath", "SSPanel8", &PackagingJob::setSourcePath, &PackagingJob::sourcePath),
        pathPanel("DizPath", "SSPanel2", &PackagingJob::setDizPath, &PackagingJob::dizPath),
        pathPanel("NfoPath", "SSPanel3", &PackagingJob::setNfoPath, &PackagingJob::nfoPath),
        pathPanel("ExtraPath", "SSPanel4", &PackagingJob::setExtraPath, &PackagingJob::extraPath),
        pathPanel("ZipFolder", "SSPanel5", &PackagingJob::setZipFolder, &PackagingJob::zipFolder),
        {"SkipList",
         [](PackagingJob& j) { j.setSkipList("/src/a/*.*\r\n/src/b.txt\r\n"); },
         [](Form1& w) { return c<QPlainTextEdit>(w, "Text1")->toPlainText().toStdString(); },
         "/src/a/*.*\n/src/b.txt\n",
         [](Form1& w) { c<QPlainTextEdit>(w, "Text1")->setPlainText("/src/c/*.*\n"); },
         [](PackagingJob& j) { return j.skipList(); },
         "/src/c/*.*\r\n"},
        {"DizAutoNumber",
         [](PackagingJob& j) { j.setDizAutoNumber(true); },
         [](Form1& w) { return yesNo(c<QRadioButton>(w, "Option3")->isChecked()); },
         "yes",
         [](Form1& w) { click(c<QRadioButton>(w, "Option1")); },
         [](PackagingJob& j) { return yesNo(j.dizAutoNumber()); },
         "no"},
        {"DizColumn",
         [](PackagingJob& j) { j.setDizColumn("12"); },
         [](Form1& w) { return c<QLineEdit>(w, "Text2")->text().toStdString(); },
         "12",
         [](Form1& w) { retype(c<QLineEdit>(w, "Text2"), "7"); },
         [](PackagingJob& j) { return j.dizColumn(); },
         "7"},
        {"DizLine",
         [](PackagingJob& j) { j.setDizLine("4"); },
         [](Form1& w) { return c<QLineEdit>(w, "Text6")->text().toStdString(); },
         "4",
         [](Form1& w) { retype(c<QLineEdit>(w, "Text6"), "15"); },
         [](PackagingJob& j) { return j.dizLine(); },
         "15"},
        {"ExtraFirstZipOnly",
         [](PackagingJob& j) { j.setExtraFirstZipOnly(1); },
         [](Form1& w) { return yesNo(c<QCheckBox>(w, "Check1")->isChecked()); },
         "yes",
         [](Form1& w) { click(c<QCheckBox>(w, "Check1")); },
         [](PackagingJob& j) { return std::to_string(j.extraFirstZipOnly()); },
         "0"},
        {"ExtraKind",
         [](PackagingJob& j) { j.setExtraKind(ExtraKind::File); },
         [](Form1& w) {
             return yesNo(c<QRadioButton>(w, "Option2")->isChecked()) + "/"
                    + yesNo(c<QRadioButton>(w, "Option4")->isChecked());
         },
         "yes/no",
         [](Form1& w) { click(c<QRadioButton>(w, "Option4")); },
         [](PackagingJob& j) { return yesNo(j.extraKind() == ExtraKind::Directory); },
         "yes"},
        {"ArchiveName",
         [](PackagingJob& j) { j.setArchiveName("demo"); },
         [](Form1& w) { return c<QLineEdit>(w, "Text3")->text().toStdString(); },
         "demo",
         [](Form1& w) { QTest::keyClicks(c<QLineEdit>(w, "Text3"), "xyz"); },
         [](PackagingJob& j) { return j.archiveName(); },
         "demoxy"},
        {"ArchiveNameLimit",
         [](PackagingJob& j) { j.setArchiveNameLimit(20); },
         [](Form1& w) { return std::to_string(c<QLineEdit>(w, "Text3")->maxLength()); },
         "20",
         [](Form1& w) { QTest::keyClicks(c<QLineEdit>(w, "Text3"), "abcdefghijklmnopqrstuvw"); },
         [](PackagingJob& j) { return j.archiveName(); },
         "abcdefghijklmnopqrst"},
        {"VolumeSize",
         [](PackagingJob& j) { j.setVolumeSize(10); },
         [](Form1& w) { return std::to_string(c<QScrollBar>(w, "VScroll1")->value()); },
         "10",
         // The up arrow raises the value.
         [](Form1& w) {
             reveal(c<QScrollBar>(w, "VScroll1"));
             QTest::mouseClick(c<QScrollBar>(w, "VScroll1"), Qt::LeftButton, {}, QPoint(8, 3));
         },
         [](PackagingJob& j) { return std::to_string(j.volumeSize()); },
         "11"},
        {"Compression",
         [](PackagingJob& j) { j.setCompression(5); },
         [](Form1& w) { return c<QComboBox>(w, "Combo1")->currentText().toStdString(); },
         "Maximum",
         [](Form1& w) { c<QComboBox>(w, "Combo1")->setCurrentIndex(1); },
         [](PackagingJob& j) { return std::to_string(j.compression()); },
         "1"},
        {"ZipExtra",
         [](PackagingJob& j) { j.setZipExtra(true); },
         [](Form1& w) { return yesNo(c<QCheckBox>(w, "SSCheck2")->isChecked()); },
         "yes",
         [](Form1& w) { click(c<QCheckBox>(w, "SSCheck2")); },
         [](PackagingJob& j) { return yesNo(j.zipExtra()); },
         "no"},
        {"SourceIsIso",
         [](PackagingJob& j) { j.setSourceIsIso(true); },
         [](Form1& w) { return yesNo(c<QCheckBox>(w, "Check2")->isChecked()); },
         "yes",
         [](Form1& w) { click(c<QCheckBox>(w, "Check2")); },
         [](PackagingJob& j) { return yesNo(j.sourceIsIso()); },
         "no"},
        {"Archiver",
         [](PackagingJob& j) { j.setArchiver(Archiver::Ace); },
         [](Form1& w) {
             return yesNo(c<QRadioButton>(w, "Option7")->isChecked()) + "/"
                    + yesNo(c<QRadioButton>(w, "Option8")->isChecked());
         },
         "no/yes",
         [](Form1& w) { click(c<QRadioButton>(w, "Option7")); },
         [](PackagingJob& j) { return j.archiver() == Archiver::Rar ? "rar" : "ace"; },
         "rar"},
        {"WorkDrive",
         [](PackagingJob& j) { j.setWorkDrive("/mnt/other"); },
         [](Form1& w) { return c<QComboBox>(w, "Drive1")->currentText().toStdString(); },
         "/mnt/other",
         [](Form1& w) { c<QComboBox>(w, "Drive1")->setCurrentIndex(0); },
         [](PackagingJob& j) { return j.workDrive(); },
         "HOME"},
    };
}

class JobBinding : public Form1Fixture, public ::testing::WithParamInterface<BindingCase> {};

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

TEST_F(Form1Fixture, ControlsStartWithTheJobsStartValues)
{
    EXPECT_TRUE(control<QRadioButton>("Option1")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("Option3")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("Option2")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("Option4")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("Option6")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("Option7")->isChecked());
    EXPECT_EQ(control<QScrollBar>("VScroll1")->value(), 3);
    EXPECT_EQ(control<QScrollBar>("VScroll1")->minimum(), 0);
    EXPECT_EQ(control<QScrollBar>("VScroll1")->maximum(), 199);
    auto* levels = control<QComboBox>("Combo1");
    ASSERT_EQ(levels->count(), 6);
    QStringList names;
    for (int i = 0; i < levels->count(); ++i)
        names << levels->itemText(i);
    EXPECT_EQ(names.join(","), "Store,Fastest,Fast,Normal,Good,Maximum");
    EXPECT_FALSE(levels->isEditable());
    EXPECT_EQ(levels->currentIndex(), 3);
    EXPECT_EQ(control<QLineEdit>("Text3")->maxLength(), 6);
    EXPECT_FALSE(control<QWidget>("Command3")->isEnabled());
    EXPECT_FALSE(control<QWidget>("Command9")->isEnabled());
    EXPECT_TRUE(control<QPlainTextEdit>("Text1")->isReadOnly());
    auto* drives = control<QComboBox>("Drive1");
    ASSERT_EQ(drives->count(), 2);
    EXPECT_EQ(drives->itemText(0).toStdString(), places.homeDir.string());
}

TEST_F(Form1Fixture, ClearingAnOptionInCodeSelectsNoPartner)
{
    window->job().setDizAutoNumber(true);
    window->job().setDizAutoNumber(false);
    EXPECT_FALSE(control<QRadioButton>("Option3")->isChecked());
    EXPECT_FALSE(window->job().dizAutoNumber());

    window->job().setExtraKind(ExtraKind::Directory);
    window->job().setExtraKind(ExtraKind::Unset);
    EXPECT_FALSE(control<QRadioButton>("Option2")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("Option4")->isChecked());
}

TEST_F(Form1Fixture, VolumeSizeScrollBarRaisesUpwardsAtBothEnds)
{
    auto* size = control<QScrollBar>("VScroll1");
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

    const QPointF middle(8, size->height() / 2);
    QWheelEvent wheelUp(middle, size->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
    window->job().setVolumeSize(10);
    QApplication::sendEvent(size, &wheelUp);
    EXPECT_GT(window->job().volumeSize(), 10);
}

TEST_F(Form1Fixture, RunViewSourcePanelIsTheSourcePath)
{
    window->setSourcePanelText("\"/src/demo\"");
    EXPECT_EQ(window->job().sourcePath(), "\"/src/demo\"");
    EXPECT_EQ(window->sourcePanelText(), "\"/src/demo\"");
}

// Names are bytes: a field that is no valid UTF-8 shows with replacement
// characters, and showing it changes nothing in the job.
TEST_F(Form1Fixture, TextFieldsThatAreNoUtf8KeepTheirBytes)
{
    using Set = void (PackagingJob::*)(const std::string&);
    using Get = const std::string& (PackagingJob::*)() const;
    const struct {
        const char* control;
        Set set;
        Get get;
        std::string bytes;
    } cases[] = {
        {"SSPanel8", &PackagingJob::setSourcePath, &PackagingJob::sourcePath, "/r/src\xff"},
        {"SSPanel2", &PackagingJob::setDizPath, &PackagingJob::dizPath, "/r/d\xfe/file_id.diz"},
        {"SSPanel3", &PackagingJob::setNfoPath, &PackagingJob::nfoPath, "/r/rel\xe9.nfo"},
        {"SSPanel4", &PackagingJob::setExtraPath, &PackagingJob::extraPath, "/r/\xc3(extra"},
        {"SSPanel5", &PackagingJob::setZipFolder, &PackagingJob::zipFolder, "/r/zips\xfd"},
        {"Text2", &PackagingJob::setDizColumn, &PackagingJob::dizColumn, "1\xff"},
        {"Text6", &PackagingJob::setDizLine, &PackagingJob::dizLine, "\xfe"},
        {"Text3", &PackagingJob::setArchiveName, &PackagingJob::archiveName, "de\xffmo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        (window->job().*c.set)(c.bytes);
        EXPECT_EQ((window->job().*c.get)(), c.bytes);
        QWidget* shown = control<QWidget>(c.control);
        const QString text = qobject_cast<QLineEdit*>(shown) ? static_cast<QLineEdit*>(shown)->text()
                                                             : static_cast<SSPanel*>(shown)->text();
        EXPECT_TRUE(text.contains(QChar::ReplacementCharacter)) << text.toStdString();
    }
    EXPECT_EQ(window->sourcePanelText(), "/r/src\xff") << "the run hands the archiver the field's bytes";

    // An edit still sets the field, from what the control then shows.
    retype(control<QLineEdit>("Text3"), "demo");
    EXPECT_EQ(window->job().archiveName(), "demo");
}

TEST_F(Form1Fixture, AWorkDriveThatIsNoUtf8IsChosenByItsBytes)
{
    const std::string drive = dir.folder("media\xff").string();
    drives.setFree(drive, 5000000000ULL);
    window->job().setWorkDrive(drive);
    EXPECT_EQ(window->job().workDrive(), drive);
    auto* list = control<QComboBox>("Drive1");
    ASSERT_EQ(list->currentIndex(), list->count() - 1) << "the drive is added to the list";

    list->setCurrentIndex(0);
    EXPECT_EQ(window->job().workDrive(), places.homeDir.string());
    list->setCurrentIndex(list->count() - 1);
    EXPECT_EQ(window->job().workDrive(), drive);
    EXPECT_TRUE(control<QLabel>("Label13")->text().contains("5000 Meg.")) << "the free space of the drive's bytes";
}
