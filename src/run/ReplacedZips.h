#pragma once
// The zips of the set's name already in the zip folder, which a run
// writes over: named below the "Overwrite?" question and by --check.

#include <filesystem>
#include <string>
#include <vector>

namespace zarvo {

// The files in the zip folder named like a zip of the set, in the order
// of OlderZipsOfSet.
std::vector<std::string> ZipsOfSetInFolder(const std::filesystem::path& zipFolder, const std::string& setName);

// "demo01.zip, demo02.zip, demo03.zip, demo04.zip, demo05.zip and 7 more
// (12 in all)": up to five names, then how many more. Empty for none.
std::string ReplacedZipsList(const std::vector<std::string>& zips);

// The question's text, then a blank line and the list when there are zips.
std::string OverwriteQuestionText(const std::string& question, const std::vector<std::string>& zips);

// "replaces 12 zips in /home/me/zips: demo01.zip ... demo12.zip", the
// first and the last name; one zip is named alone. Empty for none.
std::string ReplacedZipsLine(const std::string& zipFolder, const std::vector<std::string>& zips);

} // namespace zarvo
