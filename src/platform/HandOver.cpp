#include "platform/HandOver.h"

namespace zarvo {

namespace {

struct ActivityName {
    CopyActivity activity;
    const char* word;
};

constexpr ActivityName kActivityNames[] = {
    {CopyActivity::Idle, "idle"},
    {CopyActivity::Busy, "busy"},
    {CopyActivity::Running, "running"},
    {CopyActivity::Unattended, "unattended"},
};

} // namespace

const char* ActivityWord(CopyActivity activity)
{
    for (const ActivityName& n : kActivityNames)
        if (n.activity == activity)
            return n.word;
    return "busy";
}

std::optional<CopyActivity> ActivityOfWord(const std::string& word)
{
    for (const ActivityName& n : kActivityNames)
        if (word == n.word)
            return n.activity;
    return std::nullopt;
}

bool OpenCopyTakes(HandOver::Request request, CopyActivity activity)
{
    switch (request) {
    case HandOver::Request::Query:
        return false;
    case HandOver::Request::Raise:
        return activity != CopyActivity::Unattended;
    case HandOver::Request::Open:
        return activity == CopyActivity::Idle;
    }
    return false;
}

} // namespace zarvo
