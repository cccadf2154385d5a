#pragma once
// How the zips of a run are named: the folder, the date of a "$" run, the
// zip's number, and the labels that show them.

#include <ctime>
#include <optional>
#include <string>

#include "job/JobState.h"

namespace zarvo {

// The zip folder without its trailing "/"; the root "/" gives "" so that
// the zips go to "/demo01.zip".
std::string ZipFolderBase(const std::string& zipFolder);

// Empty for a single zip or VolumeSize 0; otherwise the index with leading
// zeros to two digits, or three with ThreeDigitNumbers (wider numbers keep
// all their digits).
std::string ZipNumberText(int zipIndex, int zipCount, int volumeSize, bool threeDigitNumbers);

// "mmdyy" (5 September 1998 gives "09598") in an UnattendedDated run,
// empty in every other.
std::string DateStamp(LaunchMode mode, const std::tm& today);

// ArchiveName + DateStamp + ZipNumberText.
std::string ZipBaseName(const std::string& archiveName, const std::string& dateStamp, const std::string& zipNumberText);

// The zip named by the writer's base: ZipFolderBase + "/" + ZipBaseName.
std::string ZipBasePath(const std::string& zipFolder, const std::string& zipBaseName);

// The zip name label: the zip being made.
std::string ZipNameLabel(const std::string& zipBaseName);

// The zip counter: " 2 of 5".
std::string ZipCountLabel(int zipIndex, int zipCount);

// The digits between baseName and ".zip" in a zip file name (empty for
// baseName + ".zip"); nothing when the name is not of that form.
std::optional<std::string> ZipNumberOf(const std::string& zipFileName, const std::string& baseName);

// Whether a zip's file name is one that a run with this archive name makes:
// the name, digits only (the date of a "$" run, the number), ".zip".
bool IsZipOfArchive(const std::string& zipFileName, const std::string& archiveName);

} // namespace zarvo
