// The one-copy rule's socket: where it lives, which copies it keeps apart,
// a stale one, and the exchange between a later start and the open copy.

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "OtherStart.h"
#include "TempDir.h"
#include "platform/SingleInstance.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

// Gives each test its own program folder and an environment in which the socket falls back to that
// folder, so a copy running on the same machine is neither found nor disturbed. TearDown also
// checks that no test left anything in the temporary folder.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // qgetenv gives an empty array both for an unset and for an empty variable; TearDown
        // unsets it in either case.
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", dir.folder("tmp").string().c_str());
        program = dir.folder("program");
    }
    void TearDown() override
    {
        qunsetenv("TMPDIR");
        if (savedRuntime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", savedRuntime);
        // The check works because dir is a member, and members are destroyed only after TearDown.
        EXPECT_TRUE(fs::is_empty(dir.path() / "tmp")) << "nothing under the shared temporary folder";
    }

    fs::path runtimeFolder(fs::perms perms) const
    {
        // The mode in decimal makes the folder name unique: 0700 gives "run-448", 0750 gives
        // "run-488" and 0777 gives "run-511". The mode is set in a separate step so that the umask
        // cannot narrow it.
        fs::path folder = dir.folder("run-" + std::to_string(static_cast<unsigned>(perms)));
        fs::permissions(folder, perms);
        return folder;
    }

    TempDir dir;
    fs::path program;
    QByteArray savedRuntime;
};

TEST_F(SingleInstanceTest, TheSocketLivesInTheUsersRuntimeFolderOrElseInTheWritableFolder)
{
    const fs::path privateRun = runtimeFolder(fs::perms::owner_all);
    const fs::path sharedRun = runtimeFolder(fs::perms::all);
    const fs::path groupRun = runtimeFolder(fs::perms::owner_all | fs::perms::group_exec | fs::perms::group_read);
    // The runtime folder counts only when it is an existing absolute path closed to everyone but
    // its owner. In the other cases, even with mere read access for the group, the socket goes
    // into the program folder.
    const struct {
        const char* what;
        std::optional<std::string> runtime;
        fs::path folder;
    } cases[] = {
        {"unset", std::nullopt, program},
        {"empty", std::string(), program},
        {"private", privateRun.string(), privateRun},
        {"open to everyone", sharedRun.string(), program},
        {"open to the group", groupRun.string(), program},
        {"relative", std::string("run"), program},
        {"missing", (dir.path() / "gone").string(), program},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Unset and empty are separate cases: no value removes the variable, an empty string sets
        // it to nothing.
        if (c.runtime)
            qputenv("XDG_RUNTIME_DIR", c.runtime->c_str());
        else
            qunsetenv("XDG_RUNTIME_DIR");
        const fs::path socket = SingleInstance::socketPathFor(program);
        EXPECT_EQ(socket.parent_path(), c.folder);
        // The user id in the name keeps users apart who share a program folder. What follows the
        // last dash is not checked here.
        EXPECT_EQ(socket.filename().string().rfind(".zarvo32-" + std::to_string(::getuid()) + "-", 0), 0u) << socket;
    }
}

TEST_F(SingleInstanceTest, OneNamePerCanonicalFolder)
{
    const fs::path other = dir.folder("other");
    fs::create_directory_symlink(program, dir.path() / "link");
    const fs::path socket = SingleInstance::socketPathFor(program);
    EXPECT_EQ(SingleInstance::socketPathFor(dir.path() / "link"), socket);
    // Appending an empty path adds a trailing separator, so this spelling has both a ".." step and
    // a final slash to be resolved.
    EXPECT_EQ(SingleInstance::socketPathFor(other / ".." / "program" / ""), socket);
    // The file names must differ, not just the paths: in a shared runtime folder the name is all
    // that separates two program folders.
    EXPECT_NE(SingleInstance::socketPathFor(other).filename(), socket.filename());
}

TEST_F(SingleInstanceTest, CopiesOfOneFolderFindEachOtherCopiesOfTwoRunSideBySide)
{
    // first holds the address until the end of the test, so the copies made below meet a live one.
    SingleInstance first(program);
    EXPECT_FALSE(first.anotherWasRunning());
    EXPECT_TRUE(first.listening());
    EXPECT_TRUE(fs::exists(SingleInstance::socketPathFor(program)));

    SingleInstance elsewhere(dir.folder("other"));
    EXPECT_FALSE(elsewhere.anotherWasRunning());
    EXPECT_TRUE(elsewhere.listening());

    SingleInstance second(program);
    EXPECT_TRUE(second.anotherWasRunning());
    EXPECT_FALSE(second.listening());
    // A copy that does not listen still knows its folder, in canonical form.
    EXPECT_EQ(second.folder(), fs::canonical(program).string());
}

// A copy that was killed leaves its socket file; nobody answers there.
TEST_F(SingleInstanceTest, AStaleSocketIsTakenOver)
{
    const fs::path path = SingleInstance::socketPathFor(program);
    // bind creates the socket file and close does not remove it. Since listen is never called, the
    // file exists but a connection to it is refused, just as after a killed copy.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(fs::exists(path));

    SingleInstance first(program);
    EXPECT_FALSE(first.anotherWasRunning());
    EXPECT_TRUE(first.listening());
    // Shows that the address was really taken over: a further start must find the first copy
    // there.
    SingleInstance second(program);
    EXPECT_TRUE(second.anotherWasRunning());
}

TEST_F(SingleInstanceTest, TheOpenCopyAnswersWithItsPidAndWhatItDoes)
{
    SingleInstance open(program);
    CopyActivity now = CopyActivity::Idle;
    int raised = 0;
    using Opened = std::pair<std::string, std::string>; // the script, the folder it came from
    std::vector<Opened> opened;
    // The activity is read through a reference at the time of the request, so each row can change
    // what the same open copy reports.
    open.setActivity([&] { return now; });
    open.setRaiseHandler([&] { ++raised; });
    open.setOpenHandler([&](const HandOver& h) { opened.emplace_back(h.scriptPath, h.startFolder); });
    SingleInstance later(program);
    ASSERT_TRUE(later.anotherWasRunning());

    // Any byte but NUL may be in a path.
    const std::string path = "/jobs/100% done/two\nlines é.rip";
    // Holds a single and a double space, both of which must arrive unchanged.
    const std::string from = "/start ed/in  here";
    // Opening is done only by an idle copy in these rows, while raising also works during a run
    // but not in an unattended copy. A query reports the activity and is never marked done.
    const struct {
        CopyActivity activity;
        HandOver handOver;
        bool done;
    } cases[] = {
        {CopyActivity::Idle, {HandOver::Request::Open, path, from}, true},
        {CopyActivity::Idle, {HandOver::Request::Raise, {}}, true},
        {CopyActivity::Idle, {HandOver::Request::Query, {}}, false},
        {CopyActivity::Running, {HandOver::Request::Open, path}, false},
        {CopyActivity::Running, {HandOver::Request::Raise, {}}, true},
        {CopyActivity::Unattended, {HandOver::Request::Raise, {}}, false},
        {CopyActivity::Busy, {HandOver::Request::Query, {}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ActivityWord(c.activity));
        now = c.activity;
        raised = 0;
        opened.clear();
        // Both copies live in this thread, so events have to be handled while asking or the open
        // copy could never reply. The pid in the answer is therefore this process's own.
        const OpenCopyAnswer answer = AskWhileHandlingEvents(later, c.handOver);
        // The answer may arrive before the handler has run, so pending events are handled before
        // the counters are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(answer.pid, QCoreApplication::applicationPid());
        EXPECT_EQ(answer.activity, c.activity);
        EXPECT_EQ(answer.done, c.done);
        // A handler may run only for a request that was answered as done: with Running, the open
        // request must leave opened empty.
        const bool opens = c.done && c.handOver.request == HandOver::Request::Open;
        const bool raises = c.done && c.handOver.request == HandOver::Request::Raise;
        const std::vector<Opened> expected = opens ? std::vector<Opened>{{path, from}} : std::vector<Opened>{};
        EXPECT_EQ(opened, expected);
        EXPECT_EQ(raised, raises ? 1 : 0);
    }
}

TEST_F(SingleInstanceTest, WithoutAnActivityTheOpenCopyIsBusy)
{
    // setActivity is deliberately not called. The copy then refuses to open a script but can still
    // be brought to the front.
    SingleInstance open(program);
    int raised = 0;
    open.setRaiseHandler([&] { ++raised; });
    SingleInstance later(program);
    const OpenCopyAnswer answer = AskWhileHandlingEvents(later, {HandOver::Request::Open, "/jobs/job.rip"});
    EXPECT_EQ(answer.activity, CopyActivity::Busy);
    EXPECT_FALSE(answer.done);
    EXPECT_TRUE(AskWhileHandlingEvents(later, {HandOver::Request::Raise, {}}).done);
    QCoreApplication::processEvents();
    EXPECT_EQ(raised, 1);
}

// An open copy inside a step that blocks (here: this thread, which does not
// handle events while it asks) cannot answer; its pid is known anyway.
TEST_F(SingleInstanceTest, ACopyThatCannotAnswerIsStillNamedByItsPid)
{
    SingleInstance open(program);
    open.setActivity([] { return CopyActivity::Idle; });
    SingleInstance later(program);
    // Called directly, without handling events, so no reply can come. ask has to return by itself,
    // and the missing reply shows as an activity without a value, which is different from Busy.
    const OpenCopyAnswer answer = later.ask({HandOver::Request::Query, {}});
    EXPECT_EQ(answer.pid, QCoreApplication::applicationPid());
    EXPECT_EQ(answer.activity, std::nullopt);
    EXPECT_FALSE(answer.done);
}

TEST_F(SingleInstanceTest, AnOpenCopyInAnotherThreadIsAskedFromThisOne)
{
    OpenCopyThread open(program, CopyActivity::Idle);
    // The other thread must be listening before later is created, or later would find nobody and
    // take the address itself.
    ASSERT_TRUE(open.startListening());
    SingleInstance later(program);
    ASSERT_TRUE(later.anotherWasRunning());
    // A plain ask is enough here, since the open copy handles its events in its own thread.
    const OpenCopyAnswer answer = later.ask({HandOver::Request::Open, "/jobs/job.rip"});
    EXPECT_EQ(answer.activity, CopyActivity::Idle);
    EXPECT_TRUE(answer.done);
}

constexpr uid_t kNobody = 65534;

// The structure starts out zeroed and at most one byte less than the array is copied, so the path
// always ends in NUL. A longer path would be cut off without notice.
sockaddr_un addressOf(const fs::path& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    return address;
}

// Another user's program listening at an address: a child that has given
// up root for nobody's ids. It answers like an open copy, and passes on
// whatever reaches it.
class ListenerOfAnotherUser {
public:
    // Starts the child and waits until it listens. The read on the ready pipe blocks until the
    // child writes its byte; if the child exits first, the read reports the end of the pipe,
    // because the parent has closed its own write end, and ready() stays false. The read end of
    // heard_ is made non-blocking so that heard() can find it empty without waiting.
    explicit ListenerOfAnotherUser(const fs::path& address)
    {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(heard_) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            // Never returns, so the child cannot run on into the rest of the test.
            listenAs(address, ready[1], heard_[1]);
        }
        ::close(ready[1]);
        ::close(heard_[1]);
        ::fcntl(heard_[0], F_SETFL, O_NONBLOCK);
        char c = 0;
        ready_ = ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    ~ListenerOfAnotherUser()
    {
        // The test for a positive pid matters: kill with -1 would signal every process it may
        // reach. The child loops for ever and has to be killed, and waitpid then clears its entry.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(heard_[0]);
    }
    // A copy would kill the same child and close the same descriptor a second time.
    ListenerOfAnotherUser(const ListenerOfAnotherUser&) = delete;
    ListenerOfAnotherUser& operator=(const ListenerOfAnotherUser&) = delete;

    bool ready() const { return ready_; }
    // Reads until the pipe is empty or closed. The bytes are used up, so a second call returns
    // only what has come in since.
    std::string heard() const
    {
        std::string bytes;
        char buffer[256];
        for (ssize_t n; (n = ::read(heard_[0], buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, static_cast<size_t>(n));
        return bytes;
    }

private:
    [[noreturn]] static void listenAs(const fs::path& address, int ready, int heard)
    {
        // The order is fixed: once setuid has given up root, the groups could no longer be
        // changed. Failures leave through _exit, which skips the exit handlers and buffered output
        // inherited from the test process.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un where = addressOf(address);
        // Runs after the change of user, so the socket file belongs to nobody, and so that user
        // needs write access to the folder.
        if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 || ::listen(fd, 8) != 0)
            ::_exit(3);
        // Sent only after listen has succeeded, so the parent never sees ready while connections
        // would still be refused.
        if (::write(ready, "r", 1) != 1)
            ::_exit(4);
        for (;;) {
            const int connection = ::accept(fd, nullptr, nullptr);
            if (connection < 0)
                continue;
            char buffer[256];
            const ssize_t n = ::read(connection, buffer, sizeof buffer);
            if (n > 0 && ::write(heard, buffer, static_cast<size_t>(n)) != n)
                ::_exit(5);
            // Claims pid 1, which is not the test's own, so a copy that took this answer would
            // show in the pid check. sizeof counts the closing NUL, hence 12 of the 13 bytes are
            // sent.
            static const char kAnswer[] = "1 idle done\n";
            if (::write(connection, kAnswer, sizeof kAnswer - 1) < 0) {
            }
            ::close(connection);
        }
    }

    pid_t pid_ = -1;
    int heard_[2] = {-1, -1};
    bool ready_ = false;
};

// A program folder others may write to: another user holds the address
// first. His socket is not asked, not told "busy" and not removed; the
// user's copies meet at an address of their own.
TEST_F(SingleInstanceTest, ASocketOfAnotherUserIsNeitherTrustedNorRemoved)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "listening as another user needs root";
    // The other user must be able to pass through the outer folder and to create a file in the
    // program folder, or his bind would fail.
    fs::permissions(dir.path(), fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(program, fs::perms::all);
    const fs::path address = SingleInstance::socketPathFor(program);
    ListenerOfAnotherUser theirs(address);
    ASSERT_TRUE(theirs.ready());

    SingleInstance first(program);
    // The usual address is occupied, yet the first copy neither reports another one running nor
    // gives up listening, and the next start finds it.
    EXPECT_FALSE(first.anotherWasRunning());
    EXPECT_TRUE(first.listening());
    SingleInstance later(program);
    EXPECT_TRUE(later.anotherWasRunning());
    const OpenCopyAnswer answer = later.ask({HandOver::Request::Query, {}});
    EXPECT_EQ(answer.pid, QCoreApplication::applicationPid()) << "the user's own copy, not theirs";

    struct stat st {};
    // lstat looks at the entry itself, so a link put in its place would not pass for the socket.
    ASSERT_EQ(::lstat(address.c_str(), &st), 0) << "their socket is still there";
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_uid, kNobody);
    // Read last, after both starts and the query, so that it covers everything that could have
    // reached the other user's socket.
    EXPECT_EQ(theirs.heard(), "") << "no request reached them";
}

} // namespace
