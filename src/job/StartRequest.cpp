#include "job/StartRequest.h"

#include <algorithm>
#include <cstring>

#include "job/CommandLine.h"

namespace zarvo {

namespace {

constexpr const char* kSeeHelp = " (see zarvo32 --help)";

StartRequest answer(StartAction action)
{
    StartRequest request;
    request.action = action;
    return request;
}

StartRequest refusal(std::string line)
{
    StartRequest request = answer(StartAction::Refuse);
    request.refusal = std::move(line);
    return request;
}

// "-" alone is a name (by custom standard input), not an option.
bool looksLikeAnOption(const std::string& argument)
{
    return argument.size() > 1 && argument[0] == '-';
}

// "--name" or "--name=value".
bool isOption(const std::string& argument, const std::string& name)
{
    return argument == name || argument.starts_with(name + "=");
}

std::string givenTwiceText(const std::string& argument)
{
    return "option given twice: " + argument + kSeeHelp;
}

// Reads the options one by one; what follows them is the command line.
class ArgumentReader {
public:
    explicit ArgumentReader(const std::vector<std::string>& arguments)
        : arguments_(arguments)
    {
    }

    StartRequest read()
    {
        while (next_ < arguments_.size() && looksLikeAnOption(arguments_[next_])) {
            const std::string& argument = arguments_[next_++];
            if (argument == "--")
                break;
            if (argument == "--help" || argument == "-h")
                return answer(StartAction::Help);
            if (argument == "--version")
                return answer(StartAction::Version);
            if (const auto refused = takeOption(argument))
                return refusal(*refused);
        }
        return request();
    }

private:
    // The refusal of the option, or nothing when it was taken.
    std::optional<std::string> takeOption(const std::string& argument)
    {
        if (argument == kCheckOption) {
            if (check_)
                return givenTwiceText(argument);
            check_ = true;
            return std::nullopt;
        }
        if (isOption(argument, kArchiverOption))
            return takeArchiver(argument);
        for (const char* option : {kRunOption, kRunDatedOption})
            if (isOption(argument, option))
                return takeRun(option, argument);
        if (isOption(argument, kFinishOption))
            return takeFinish(argument);
        return UnknownOptionText(argument);
    }

    // The value of "--name=value", or else the next argument unless it
    // looks like an option; empty when there is none.
    std::string valueOf(const char* option, const std::string& argument)
    {
        if (argument != option)
            return argument.substr(std::strlen(option) + 1);
        if (next_ < arguments_.size() && !looksLikeAnOption(arguments_[next_]))
            return arguments_[next_++];
        return {};
    }

    std::optional<std::string> takeFinish(const std::string& argument)
    {
        if (finishFolder_)
            return givenTwiceText(kFinishOption);
        const std::string folder = valueOf(kFinishOption, argument);
        if (folder.empty())
            return std::string(kFinishOption) + " needs a work folder: zarvo32 " + kFinishOption + " ~/Zarvo001";
        finishFolder_ = folder;
        return std::nullopt;
    }

    std::optional<std::string> takeArchiver(const std::string& argument)
    {
        if (archiver_)
            return givenTwiceText(argument);
        const std::string option = kArchiverOption;
        const std::string value = argument.substr(std::min(argument.size(), option.size() + 1));
        if (value == "rar")
            archiver_ = Archiver::Rar;
        else if (value == "ace")
            archiver_ = Archiver::Ace;
        else
            return "unknown archiver \"" + value + "\" in " + argument + ": use " + option + "=rar or " + option +
                   "=ace";
        return std::nullopt;
    }

    // "--run FILE" or "--run=FILE"; FILE is taken as given. A next
    // argument that looks like an option is none: the script was left out.
    std::optional<std::string> takeRun(const char* option, const std::string& argument)
    {
        if (!runOption_.empty())
            return runOption_ == option ? givenTwiceText(option)
                                        : std::string(kRunOption) + " and " + kRunDatedOption +
                                              " name one script: give only one" + kSeeHelp;
        const std::string script = valueOf(option, argument);
        if (script.empty())
            return std::string(option) + " needs a script: zarvo32 " + option + " job.rip";
        runOption_ = option;
        runScript_ = script;
        return std::nullopt;
    }

    // The record holds the job, its archiver and its date: a finish takes
    // nothing else.
    StartRequest finishRequest(const std::vector<std::string>& rest) const
    {
        const std::string other = !runOption_.empty() ? runOption_
                                  : check_            ? std::string(kCheckOption)
                                  : archiver_         ? std::string(kArchiverOption)
                                                      : std::string();
        if (!other.empty())
            return refusal(std::string(kFinishOption) + " takes no " + other +
                           ": the work folder's record holds the job" + kSeeHelp);
        if (!rest.empty())
            return refusal(std::string(kFinishOption) +
                           " takes the work folder as one argument and no script: quote a name with blanks" + kSeeHelp);
        StartRequest request = answer(StartAction::Finish);
        request.finishFolder = *finishFolder_;
        return request;
    }

    StartRequest request() const
    {
        const std::vector<std::string> rest(arguments_.begin() + static_cast<std::ptrdiff_t>(next_), arguments_.end());
        if (finishFolder_)
            return finishRequest(rest);
        StartRequest request = answer(check_ ? StartAction::Check : StartAction::Start);
        request.archiver = archiver_;
        if (runOption_.empty()) {
            request.commandLine = CommandLineText(rest);
            return request;
        }
        if (!rest.empty())
            return refusal(runOption_ + " takes the script as one argument: quote a name with blanks" + kSeeHelp);
        request.commandLine = (runOption_ == kRunOption ? "!" : "$") + runScript_;
        return request;
    }

    const std::vector<std::string>& arguments_;
    size_t next_ = 0;
    bool check_ = false;
    std::optional<Archiver> archiver_;
    std::string runOption_; // "--run" or "--run-dated" once given
    std::string runScript_;
    std::optional<std::string> finishFolder_;
};

} // namespace

StartRequest StartRequestOf(const std::vector<std::string>& arguments)
{
    return ArgumentReader(arguments).read();
}

std::string UnknownOptionText(const std::string& option)
{
    return "unknown option: " + option + kSeeHelp;
}

} // namespace zarvo
