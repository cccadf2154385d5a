#include <QLabel>
#include <QToolButton>

#include "Form1Fixture.h"
#include "ScriptedArchiver.h"
#include "shell/ListBar.h"
#include "shell/Twips.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

class RunStart : public Form1Fixture {
protected:
    ProcessRunner* processRunner() override { return &runner; }

    void SetUp() override
    {
        Form1Fixture::SetUp();
        runner.whileRunning = [this] {
            minimizedDuringRun = window->isMinimized();
            progressDuringRun = window->progressPageVisible();
            panelDuringRun = window->sourcePanelText();
        };
        source = dir.folder("src").string();
        window->job().setSourcePath(source);
        window->job().setArchiveName("demo");
        window->job().setWorkDrive(dir.folder("drive").string());
        // Volumes only: the checks of a zipping run need diz, nfo and folder.
        window->job().setWrapInZips(false);
    }

    ScriptedArchiver runner;
    // What the window showed while the archiver ran.
    bool minimizedDuringRun = false;
    bool progressDuringRun = false;
    std::string panelDuringRun;
    std::string source;
};

} // namespace

TEST_F(RunStart, ZarvoRunsTheArchiverFromTheProgressPage)
{
    runner.writes({"demo.part1.rar", "demo.part2.rar"});
    QTest::mouseClick(window->listBar()->itemButton("Zarvo!"), Qt::LeftButton);

    ASSERT_EQ(runner.lines.size(), 1u);
    EXPECT_TRUE(progressDuringRun);
    EXPECT_TRUE(minimizedDuringRun);
    EXPECT_EQ(panelDuringRun, "\"" + source + "\"");

    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(window->currentPage(), Page::Progress);
    EXPECT_EQ(control<QWidget>("Picture7")->pos(), twipsPoint(1190, 580));
    EXPECT_EQ(window->title(), " Zarvo!");
    EXPECT_EQ(window->job().sourcePath(), source);
    EXPECT_EQ(control<QLabel>("Label11")->text(), " 2 Rar's");
}

TEST_F(RunStart, NoVolumeEndsAborted)
{
    window->action("zarvo")->trigger();
    ASSERT_EQ(runner.lines.size(), 1u);
    EXPECT_EQ(control<QLabel>("Label1")->text(), "Aborted");
    EXPECT_EQ(window->job().sourcePath(), source);
    EXPECT_EQ(endStatus, -1);
}
