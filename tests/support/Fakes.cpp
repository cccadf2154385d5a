#include "Fakes.h"

#include <gtest/gtest.h>

namespace zarvo {

void ExpectFileRequest(const FileDialogRequest& actual, const FileDialogRequest& expected)
{
    EXPECT_EQ(actual.fileName, expected.fileName);
    EXPECT_EQ(actual.filter, expected.filter);
    EXPECT_EQ(actual.filterIndex, expected.filterIndex);
    EXPECT_EQ(actual.title, expected.title);
    EXPECT_EQ(actual.initDir, expected.initDir);
    EXPECT_EQ(actual.flags, expected.flags);
}

std::optional<std::string> ScriptedDialogs::nextFile()
{
    if (files_.empty()) {
        ADD_FAILURE() << "a file dialog was shown with no answer queued";
        return std::nullopt;
    }
    auto a = files_.front();
    files_.pop_front();
    return a;
}

std::optional<std::string> ScriptedDialogs::showOpen(const FileDialogRequest& r)
{
    fileRequests.push_back(r);
    return nextFile();
}

std::optional<std::string> ScriptedDialogs::showSave(const FileDialogRequest& r)
{
    fileRequests.push_back(r);
    return nextFile();
}

std::optional<std::string> ScriptedDialogs::browseFolder(const FolderDialogRequest& r)
{
    folderRequests.push_back(r);
    if (folders_.empty()) {
        ADD_FAILURE() << "a folder dialog was shown with no answer queued";
        return std::nullopt;
    }
    auto a = folders_.front();
    folders_.pop_front();
    std::string status;
    for (const auto& p : a.highlighted) {
        if (r.selectionChanged)
            if (auto s = r.selectionChanged(p, p))
                status = *s;
        statusLines.push_back(status);
    }
    return a.folder;
}

Button ScriptedDialogs::message(const Message& m)
{
    messages.push_back(m);
    if (whileShown)
        whileShown(m);
    if (buttons_.empty()) {
        // Unanswered, the save question lets the job go, as a close did
        // before it was asked.
        if (m.buttons == Buttons::SaveDiscardCancel)
            return Button::Discard;
        return m.buttons == Buttons::YesNo ? Button::Yes : Button::Ok;
    }
    const Button b = buttons_.front();
    buttons_.pop_front();
    return b;
}

uint64_t FixedDriveInfo::freeBytes(const std::string& path)
{
    size_t best = 0;
    uint64_t bytes = 0;
    bool found = false;
    for (const auto& [prefix, b] : free_)
        if (path.compare(0, prefix.size(), prefix) == 0 && (!found || prefix.size() >= best)) {
            best = prefix.size();
            bytes = b;
            found = true;
        }
    return bytes;
}

FixedClock::FixedClock(int year, int month, int day, int hour, int minute, int second)
{
    tm_.tm_year = year - 1900;
    tm_.tm_mon = month - 1;
    tm_.tm_mday = day;
    tm_.tm_hour = hour;
    tm_.tm_min = minute;
    tm_.tm_sec = second;
}

} // namespace zarvo
