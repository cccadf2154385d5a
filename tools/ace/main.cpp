// ace: stores a folder (or one file) in an ACE archive, split into volumes
// when asked. Exit status 0 on success; otherwise 1 with one line on standard
// error (2 for a bad command line, after the help text).

#include "AceError.h"
#include "CommandLine.h"
#include "ExclusionList.h"
#include "SourceTree.h"
#include "VolumeSetWriter.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int)
{
    stopRequested = 1;
}

void stopOnSignals()
{
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        std::signal(sig, requestStop);
}

// Stale volumes of an earlier set must not be archived into the new one.
std::vector<std::string> ownVolumeNames(const fs::path& archive)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < ace::VolumeSetWriter::kMaxVolumes; ++i) {
        const fs::path volume = ace::VolumeSetWriter::volumeName(archive, i);
        names.push_back(ace::normalisedAbsolute(volume));
        names.push_back(ace::normalisedAbsolute(volume.string() + ace::VolumeSetWriter::kPartialSuffix));
    }
    return names;
}

void run(const ace::AddCommand& command)
{
    const fs::path source(command.sourcePath);
    const fs::path archive(command.archivePath);
    const fs::path folder = fs::absolute(archive).parent_path();
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        throw ace::AceError("the archive folder does not exist: " + folder.string());

    const ace::ExclusionList exclusions = ace::ExclusionList::load(command.exclusionListPaths, source);
    std::vector<std::string> warnings;
    const auto entries = ace::collectSource(source, exclusions, ownVolumeNames(archive),
                                            [&](const std::string& w) { warnings.push_back(w); });

    ace::VolumeSetWriter writer(archive, command.volumeBytes, &stopRequested);
    writer.write(entries);
    for (const auto& w : warnings)
        std::cerr << "ace: warning: " << w << '\n';
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ace::ParsedCommandLine parsed = ace::parseCommandLine(args);
    if (!parsed.command) {
        std::cout << ace::helpText();
        if (!parsed.problem.empty())
            std::cerr << "ace: " << parsed.problem << '\n';
        return 2;
    }
    stopOnSignals();
    try {
        run(*parsed.command);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "ace: " << e.what() << '\n';
        return 1;
    }
}
