// Each page binds the fields of the job it shows; WrapInZips has no
// control: it is the answer to "Save as Zip's?".

#include "shell/BevelPanel.h"
#include "shell/MainWindow.h"
#include "shell/ShownBytes.h"
#include "shell/pages/DizPage.h"
#include "shell/pages/JobControls.h"
#include "shell/pages/NfoPage.h"
#include "shell/pages/SkipPage.h"
#include "shell/pages/SourcePage.h"
#include "shell/pages/ZipPage.h"

namespace zarvo {

void MainWindow::bindJob()
{
    sourcePage->bind(job_);
    skipPage->bind(job_);
    dizPage->bind(job_);
    nfoPage->bind(job_);
    zipPage->bind(job_);
}

std::vector<PathPanel> MainWindow::pathPanels() const
{
    std::vector<PathPanel> panels;
    for (std::vector<PathPanel> more :
         {sourcePage->pathPanels(), dizPage->pathPanels(), nfoPage->pathPanels(), zipPage->pathPanels()})
        panels.insert(panels.end(), more.begin(), more.end());
    return panels;
}

// The path as it is used: during a run the run's, whatever the panel shows
// meanwhile.
QString MainWindow::pathPanelTooltip(const QWidget* panel) const
{
    const PackagingJob& job = jobOfRun();
    for (const PathPanel& p : pathPanels())
        if (p.panel == panel)
            return shownBytes(job.resolved((job.*p.get)()));
    return {};
}

} // namespace zarvo
