// Where the program writes: its own folder while that folder takes writes,
// else the user's data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "analysis/SizeReport.h"
#include "extras/SettingsFile.h"
#include "job/JobState.h"
#include "platform/FolderAccess.h"
#include "platform/ProgramPlaces.h"
#include "platform/TextFile.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

// Serves as both user id and group id. asOrdinaryUser drops its child to it, and the test that
// runs as root gives the data home to it with chown, so both have to use the same value.
constexpr uid_t kNobody = 65534;

// Each test gets its own temporary folder with a program folder and a home in it. XDG_DATA_HOME
// names a folder "data" that SetUp does not make, so a test can tell from its existence whether
// the code made one.
class ProgramPlacesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = dir.folder("program");
        home = dir.folder("home");
        env.set("HOME", home.string());
        env.set("XDG_DATA_HOME", (dir.path() / "data").string());
    }

    // The argument is the path of the program file, not of its folder. No file zarvo32 is created
    // here, so the folder alone has to exist.
    ProgramPlaces places() const { return ProgramPlaces::forExecutable(program / "zarvo32"); }

    // The mask takes in the set-id and sticky bits too, so a comparison with owner_all also fails
    // when one of those is set.
    static fs::perms modeOf(const fs::path& p) { return fs::status(p).permissions() & fs::perms::mask; }

    TempDir dir;
    ScopedEnvironment env;
    fs::path program;
    fs::path home;
};

TEST_F(ProgramPlacesTest, AWritableProgramFolderHoldsEverything)
{
    const ProgramPlaces p = places();
    // programDir comes back canonical, so the expected path is made canonical as well; the two
    // could differ where the temporary folder is reached through a link.
    EXPECT_EQ(p.programDir, fs::canonical(program));
    // dataDir stays empty when the program folder takes the writes, and writableDir() then answers
    // with programDir.
    EXPECT_TRUE(p.dataDir.empty());
    EXPECT_EQ(p.writableDir(), p.programDir);
    EXPECT_EQ(p.settingsFile(), p.programDir / "Zarvo32.ini");
    EXPECT_EQ(p.skipFile(), p.programDir / "skip.txt");
    EXPECT_FALSE(fs::exists(dir.path() / "data")) << "no data folder is made for a writable program folder";
}

TEST_F(ProgramPlacesTest, APackagedProgramFolderIsNeverWrittenEvenWhenItCouldBe)
{
    // The marker is empty, so its presence alone counts. Without it the set-up would be that of
    // the test above, and the program folder would be chosen.
    dir.file("program/packaged", "");
    const ProgramPlaces p = places();
    // Built without fs::canonical, unlike programDir: the data folder is expected just as
    // XDG_DATA_HOME spells it.
    const fs::path data = dir.path() / "data" / "zarvo32";
    EXPECT_EQ(p.dataDir, data);
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_EQ(modeOf(data), fs::perms::owner_all);

    // Left is what the method returns, right the path expected. Only paths are compared, so
    // nothing is said here about whether the files or the folders temp and work exist.
    const std::vector<std::pair<fs::path, fs::path>> files{
        {p.settingsFile(), data / "Zarvo32.ini"},
        {p.tempFolder(), data / "temp"},
        {p.skipFile(), data / "skip.txt"},
        {p.sizeReport(), data / "size.txt"},
        {p.dizTestCopy(), data / "~zarvo.diz"},
        {p.workingDiz(), data / "work/file_id.diz"},
        {p.workingNfo("rel.nfo"), data / "work/rel.nfo"},
        {p.archiverOutput(), data / "archiver.txt"},
        {p.archiverErrors(), data / "archiver-errors.txt"},
        // What ships is still read from the program folder.
        {p.sound("rip.wav"), p.programDir / "rip.wav"},
        {p.helpFile(), p.programDir / "zarvo32.html"},
    };
    for (const auto& [actual, expected] : files)
        EXPECT_EQ(actual, expected);
    EXPECT_EQ(p.writableDirNote(), "Settings file and work files: " + data.string());
}

TEST_F(ProgramPlacesTest, ALookUpNamesTheDataFolderWithoutMakingIt)
{
    dir.file("program/packaged", "");
    // lookUp takes the same argument as forExecutable and comes to the same folder, but it must
    // leave the disk as it was.
    const ProgramPlaces p = ProgramPlaces::lookUp(program / "zarvo32");
    EXPECT_EQ(p.writableDir(), dir.path() / "data" / "zarvo32");
    EXPECT_EQ(p.programDir, fs::canonical(program));
    EXPECT_FALSE(fs::exists(dir.path() / "data")) << "nothing is written";
}

// Root may write into any folder: the check has to run as someone else.
std::string asOrdinaryUser(const std::function<std::string()>& compute)
{
    // An ordinary user is already subject to the folder's mode, so only root needs the child
    // process.
    if (::geteuid() != 0)
        return compute();
    // The child works on a copy of the memory, so its result cannot come back in a variable; the
    // pipe carries the text.
    int fds[2];
    if (::pipe(fds) != 0)
        return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // The order matters: after setuid the process may no longer change its groups, and root's
        // groups could still let it write. _exit ends the child without running the test program's
        // exit handlers. Code 2 means the rights were not dropped, 3 that the result was not
        // written in full.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        const std::string out = compute();
        const bool written = ::write(fds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
        ::_exit(written ? 0 : 3);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[512];
    // read returns 0 only when every write end is closed, hence the parent closes its own first,
    // or this loop would wait for ever. It also has to come before waitpid, since a child blocked
    // on a full pipe would not end.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns a
    // string. The raw wait status is shown, so on Linux exit code 2 appears as 512.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    return out;
}

TEST_F(ProgramPlacesTest, AProgramFolderTheUserCannotWriteSendsTheWritesToTheDataFolder)
{
    // The child has to pass through the temporary folder to reach program and data, which needs
    // the execute bit for others.
    fs::permissions(dir.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    // Mode 0555: even the owner has no write bit, so the test also works when it is not run as
    // root.
    fs::permissions(program, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // The user's own data home.
    const fs::path dataHome = dir.folder("data");
    if (::geteuid() == 0) {
        // Root made this folder, so the child could not create zarvo32 in it before the change of
        // owner.
        ASSERT_EQ(::chown(dataHome.c_str(), kNobody, kNobody), 0);
    }

    // Both facts go into one string, since text is all that comes back from the child. An EXPECT
    // that failed in there would not count in the parent.
    const std::string seen = asOrdinaryUser([this] {
        const ProgramPlaces p = places();
        std::error_code ec;
        return p.writableDir().string() + (fs::is_directory(p.writableDir(), ec) ? " made" : " missing");
    });
    EXPECT_EQ(seen, (dataHome / "zarvo32").string() + " made");
    EXPECT_TRUE(fs::is_empty(program));
}

// A group database of the test's: whether the program folder's group has
// another member, and which group was asked about.
class DecidedGroups final : public GroupMembers {
public:
    explicit DecidedGroups(bool othersInGroup)
        : othersInGroup_(othersInGroup)
    {
    }
    // Gives the same answer for any group and ignores the user, but records each question, so a
    // test can also see that none was asked.
    bool hasMemberBesides(gid_t group, uid_t) const override
    {
        asked.push_back(group);
        return othersInGroup_;
    }
    // mutable because hasMemberBesides is const and the test holds a const object.
    mutable std::vector<gid_t> asked;

private:
    bool othersInGroup_;
};

struct SharedFolderCase {
    // Becomes part of the test's name, so it must be unique and without blanks or punctuation.
    const char* name;
    fs::perms added;    // to the program folder's rwx------
    // Has an effect only where the group may write. "private" and "groupReadOnly" set it to true
    // and still expect the program folder.
    bool othersInGroup; // what the group database answers
    bool inDataFolder;
};

// ProgramPlacesTest already derives from Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SharedProgramFolderTest : public ProgramPlacesTest, public ::testing::WithParamInterface<SharedFolderCase> {};

TEST_P(SharedProgramFolderTest, IsTheUsersOwnOnlyWhenNoOneElseCanWriteIntoIt)
{
    const SharedFolderCase& c = GetParam();
    // Sets the whole mode, whatever the umask left: group_all gives 0770, others_all with the
    // sticky bit 1707.
    fs::permissions(program, fs::perms::owner_all | c.added);
    const DecidedGroups groups(c.othersInGroup);
    const ProgramPlaces p = ProgramPlaces::lookUp(program / "zarvo32", groups);
    EXPECT_EQ(p.writableDir(), c.inDataFolder ? dir.path() / "data" / "zarvo32" : p.programDir);
    struct stat folder {};
    // The group is read from the folder, since a new folder may take its parent's group and not
    // that of the process.
    ASSERT_EQ(::stat(program.c_str(), &folder), 0);
    // The database is to be asked exactly once when the group may write, and not at all otherwise:
    // 0750 and 0707 are decided by the mode alone.
    const bool groupAsked = (c.added & fs::perms::group_write) != fs::perms::none;
    EXPECT_EQ(groups.asked, groupAsked ? std::vector<gid_t>{folder.st_gid} : std::vector<gid_t>{});
}

// Mode 0770 occurs twice, and the database's answer decides between the two folders. The sticky
// bit restricts removing and renaming, not creating, so 1707 counts as shared just like 0707.
INSTANTIATE_TEST_SUITE_P(Cases, SharedProgramFolderTest,
                         testing::Values(SharedFolderCase{"private", fs::perms::none, true, false},
                                         SharedFolderCase{"groupOfTheUserAlone", fs::perms::group_all, false, false},
                                         SharedFolderCase{"groupWithAnotherMember", fs::perms::group_all, true, true},
                                         SharedFolderCase{"others", fs::perms::others_all, false, true},
                                         SharedFolderCase{"othersWithTheStickyBit",
                                                          fs::perms::others_all | fs::perms::sticky_bit, false, true},
                                         SharedFolderCase{"groupReadOnly",
                                                          fs::perms::group_read | fs::perms::group_exec, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another user of the program folder's group plants links at the work
// files' names, to the files of the user's he wants written over.
TEST_F(ProgramPlacesTest, LinksPlantedInASharedProgramFolderAreLeftAlone)
{
    // Mode 0770 together with DecidedGroups(true) makes the folder a shared one, which sends the
    // writes to the data folder.
    fs::permissions(program, fs::perms::owner_all | fs::perms::group_all);
    const fs::path victim = dir.file("victim/notes.txt", "the user's notes\n");
    const std::vector<std::string> names{"Zarvo32.ini", "size.txt", "archiver.txt", "archiver-errors.txt"};
    for (const auto& name : names)
        fs::create_symlink(victim, program / name);

    const ProgramPlaces p = ProgramPlaces::forExecutable(program / "zarvo32", DecidedGroups(true));
    JobState state;
    ReadSettingsFileAtStart(p, state);
    ASSERT_TRUE(WriteSizeReport(p.sizeReport(), "/src", TreeTotals{}));
    ASSERT_TRUE(writeBytes(p.archiverOutput(), "rar's output", FileReaders::OwnerOnly));

    EXPECT_EQ(readBytes(victim), "the user's notes\n");
    // A write for the owner only that followed the link could change the mode as well as the
    // bytes, so 0600 here would give it away.
    EXPECT_NE(fs::status(victim).permissions() & fs::perms::mask, fs::perms::owner_read | fs::perms::owner_write);
    // is_symlink looks at the link itself, so this also fails if a write replaced the link with a
    // file.
    for (const auto& name : names)
        EXPECT_TRUE(fs::is_symlink(program / name)) << name;
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "data" / "zarvo32" / "Zarvo32.ini"));
}

struct DataHomeCase {
    const char* name;
    // nullopt removes the variable, while "" sets it to an empty value. The '@' stands in for the
    // test folder, whose path is not known when the cases are listed.
    std::optional<std::string> xdgDataHome; // relative to the test folder when it starts with '@'
    const char* expected;                   // relative to the test folder
};

class DataHomeTest : public ProgramPlacesTest, public ::testing::WithParamInterface<DataHomeCase> {};

TEST_P(DataHomeTest, FollowsTheBaseDirectoryRules)
{
    const DataHomeCase& c = GetParam();
    dir.file("program/packaged", "");
    if (!c.xdgDataHome)
        env.unset("XDG_DATA_HOME");
    else if (c.xdgDataHome->starts_with('@'))
        env.set("XDG_DATA_HOME", (dir.path() / c.xdgDataHome->substr(1)).string());
    else
        env.set("XDG_DATA_HOME", *c.xdgDataHome);
    EXPECT_EQ(places().writableDir(), dir.path() / c.expected);
}

// "@xdg data" loses its '@' and is joined to the test folder, giving "xdg data/zarvo32". An unset,
// empty or relative value is passed over in favour of .local/share under HOME.
INSTANTIATE_TEST_SUITE_P(Cases, DataHomeTest,
                         testing::Values(DataHomeCase{"absolute", "@xdg data", "xdg data/zarvo32"},
                                         DataHomeCase{"unset", std::nullopt, "home/.local/share/zarvo32"},
                                         DataHomeCase{"empty", "", "home/.local/share/zarvo32"},
                                         DataHomeCase{"relative", "my/data", "home/.local/share/zarvo32"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramPlacesTest, OnlyTheMissingFoldersAreMadeAndOnlyForTheUser)
{
    dir.file("program/packaged", "");
    env.unset("XDG_DATA_HOME");
    const fs::path local = dir.folder("home/.local");
    // Mode 0755 differs from the 0700 of newly made folders, so a change to the existing .local
    // would show.
    fs::permissions(local, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    const fs::perms before = modeOf(local);

    const ProgramPlaces p = places();
    EXPECT_EQ(modeOf(local), before);
    EXPECT_EQ(modeOf(local / "share"), fs::perms::owner_all);
    EXPECT_EQ(modeOf(p.writableDir()), fs::perms::owner_all);

    // A later start takes the folder as it is.
    fs::permissions(p.writableDir(), fs::perms::group_read, fs::perm_options::add);
    dir.file("home/.local/share/zarvo32/Zarvo32.ini", "Vers=v3.15\r\n");
    // The folder now has mode 0740, which a new one would not get. A second start must neither
    // reset it nor lose the settings file.
    EXPECT_EQ(places().writableDir(), p.writableDir());
    EXPECT_EQ(modeOf(p.writableDir()), fs::perms::owner_all | fs::perms::group_read);
    EXPECT_TRUE(fs::exists(p.settingsFile()));
}

} // namespace
