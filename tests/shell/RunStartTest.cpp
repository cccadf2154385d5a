#include <QLabel>
#include <QToolButton>

#include "Form1Fixture.h"
#include "platform/TextFile.h"
#include "shell/ListBar.h"
#include "shell/Twips.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

// Stands in for the archiver: notes what the window showed while it ran and
// writes the volumes the test asks for next to the archive.
class WindowWatchingRunner : public ProcessRunner {
public:
    ExecResult execCmd(const std::string& cmdline) override
    {
        lines.push_back(cmdline);
        minimizedDuringRun = window->isMinimized();
        progressDuringRun = window->progressPageVisible();
        panelDuringRun = window->sourcePanelText();
        const fs::path archive = splitCommandLine(cmdline).at(6);
        for (const auto& name : volumes)
            writeBytes(archive.parent_path() / name, "volume");
        return ExecResult{true, 0, splitCommandLine(cmdline).at(0)};
    }

    Form1* window = nullptr;
    std::vector<std::string> volumes;
    std::vector<std::string> lines;
    bool minimizedDuringRun = false;
    bool progressDuringRun = false;
    std::string panelDuringRun;
};

class RunStart : public Form1Fixture {
protected:
    ProcessRunner* processRunner() override { return &runner; }

    void SetUp() override
    {
        Form1Fixture::SetUp();
        runner.window = window.get();
        source = dir.folder("src").string();
        window->job().setSourcePath(source);
        window->job().setArchiveName("demo");
        window->job().setWorkDrive(dir.folder("drive").string());
        // Volumes only: the checks of a zipping run need diz, nfo and folder.
        window->job().setWrapInZips(false);
    }

    WindowWatchingRunner runner;
    std::string source;
};

} // namespace

TEST_F(RunStart, ZarvoRunsTheArchiverFromTheProgressPage)
{
    runner.volumes = {"demo.part1.rar", "demo.part2.rar"};
    QTest::mouseClick(window->listBar()->itemButton("Zarvo!"), Qt::LeftButton);

    ASSERT_EQ(runner.lines.size(), 1u);
    EXPECT_TRUE(runner.progressDuringRun);
    EXPECT_TRUE(runner.minimizedDuringRun);
    EXPECT_EQ(runner.panelDuringRun, "\"" + source + "\"");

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
