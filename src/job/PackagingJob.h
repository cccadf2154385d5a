#pragma once
// The one job of the program: every decision the user makes before a run.
// Each field is bound to one control of the main window; setting a field in
// code notifies the listeners exactly as a user's edit of the control does.
// A copy holds the same fields and no listeners: it is bound to no control.
// Paths are kept as they were given; a relative one means a path from the
// job's resolve-from folder.

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "job/ResolvedPath.h"

namespace zarvo {

enum class Archiver { Rar, Ace };

// The extra's two option buttons: none selected until the user (or a
// script) chooses one.
enum class ExtraKind { Unset, File, Directory };

enum class JobField {
    SourcePath,
    SkipList,
    DizPath,
    DizAutoNumber,
    DizColumn,
    DizLine,
    NfoPath,
    ExtraFirstZipOnly,
    ExtraKind,
    ExtraPath,
    ZipFolder,
    ArchiveName,
    VolumeSize,
    Compression,
    ZipExtra,
    SourceIsIso,
    WrapInZips,
    Archiver,
    WorkDrive,
    ArchiveNameLimit,
    ResolveFrom,
};

class PackagingJob {
public:
    using Listener = std::function<void(JobField)>;

    PackagingJob() = default;
    PackagingJob(const PackagingJob&) = default;
    // Assigning would change every field without telling the listeners.
    PackagingJob& operator=(const PackagingJob&) = delete;

    static constexpr int kMaxVolumeSize = 199;
    static constexpr int kMaxCompression = 5;
    static constexpr int kDefaultNameLimit = 6;

    const std::string& sourcePath() const { return sourcePath_; }
    void setSourcePath(const std::string& v) { assign(sourcePath_, v, JobField::SourcePath); }

    // Entries each followed by CR LF.
    const std::string& skipList() const { return skipList_; }
    void setSkipList(const std::string& v) { assign(skipList_, v, JobField::SkipList); }

    const std::string& dizPath() const { return dizPath_; }
    void setDizPath(const std::string& v) { assign(dizPath_, v, JobField::DizPath); }

    bool dizAutoNumber() const { return dizAutoNumber_; }
    void setDizAutoNumber(bool v) { assign(dizAutoNumber_, v, JobField::DizAutoNumber); }

    const std::string& dizColumn() const { return dizColumn_; }
    void setDizColumn(const std::string& v) { assign(dizColumn_, v, JobField::DizColumn); }

    const std::string& dizLine() const { return dizLine_; }
    void setDizLine(const std::string& v) { assign(dizLine_, v, JobField::DizLine); }

    const std::string& nfoPath() const { return nfoPath_; }
    void setNfoPath(const std::string& v) { assign(nfoPath_, v, JobField::NfoPath); }

    // Check-box value: 0 unchecked, 1 checked, 2 greyed.
    int extraFirstZipOnly() const { return extraFirstZipOnly_; }
    bool setExtraFirstZipOnly(int v);

    ExtraKind extraKind() const { return extraKind_; }
    bool extraIsFile() const { return extraKind_ == ExtraKind::File; }
    void setExtraKind(ExtraKind v) { assign(extraKind_, v, JobField::ExtraKind); }

    const std::string& extraPath() const { return extraPath_; }
    void setExtraPath(const std::string& v) { assign(extraPath_, v, JobField::ExtraPath); }

    const std::string& zipFolder() const { return zipFolder_; }
    void setZipFolder(const std::string& v) { assign(zipFolder_, v, JobField::ZipFolder); }

    // The name box has a length limit (5, 6 or 20); a longer name is cut at
    // the right, and lowering the limit cuts the current name.
    const std::string& archiveName() const { return archiveName_; }
    void setArchiveName(const std::string& v);
    int archiveNameLimit() const { return archiveNameLimit_; }
    void setArchiveNameLimit(int limit);

    // 0 to 199; a value outside is refused (returns false, nothing changes).
    int volumeSize() const { return volumeSize_; }
    bool setVolumeSize(int v);

    // Index 0 to 5 into "Store" ... "Maximum"; outside is refused.
    int compression() const { return compression_; }
    bool setCompression(int v);

    bool zipExtra() const { return zipExtra_; }
    void setZipExtra(bool v) { assign(zipExtra_, v, JobField::ZipExtra); }

    bool sourceIsIso() const { return sourceIsIso_; }
    void setSourceIsIso(bool v) { assign(sourceIsIso_, v, JobField::SourceIsIso); }

    bool wrapInZips() const { return wrapInZips_; }
    void setWrapInZips(bool v) { assign(wrapInZips_, v, JobField::WrapInZips); }

    Archiver archiver() const { return archiver_; }
    void setArchiver(Archiver v) { assign(archiver_, v, JobField::Archiver); }

    // The root folder of the chosen work drive (a folder path on this
    // platform; the home folder at start).
    const std::string& workDrive() const { return workDrive_; }
    void setWorkDrive(const std::string& v) { assign(workDrive_, v, JobField::WorkDrive); }

    // The folder a relative path of the job is taken from: the folder of the
    // job's script, or the start folder while it has none. Held by no control.
    const std::filesystem::path& resolveFrom() const { return resolveFrom_; }
    void setResolveFrom(const std::filesystem::path& v) { assign(resolveFrom_, v, JobField::ResolveFrom); }
    // One of the job's paths as it is used: a relative one taken from
    // resolveFrom().
    std::string resolved(const std::string& path) const { return ResolvedPath(path, resolveFrom_); }

    int subscribe(Listener listener);
    void unsubscribe(int id);

private:
    template <typename T>
    void assign(T& field, const T& value, JobField which)
    {
        if (field == value)
            return;
        field = value;
        notify(which);
    }
    void notify(JobField which);

    std::string sourcePath_;
    std::string skipList_;
    std::string dizPath_;
    bool dizAutoNumber_ = false;
    std::string dizColumn_;
    std::string dizLine_;
    std::string nfoPath_;
    int extraFirstZipOnly_ = 0;
    ExtraKind extraKind_ = ExtraKind::Unset;
    std::string extraPath_;
    std::string zipFolder_;
    std::string archiveName_;
    int archiveNameLimit_ = kDefaultNameLimit;
    int volumeSize_ = 3;
    int compression_ = 3;
    bool zipExtra_ = false;
    bool sourceIsIso_ = false;
    bool wrapInZips_ = true;
    Archiver archiver_ = Archiver::Rar;
    std::string workDrive_;
    std::filesystem::path resolveFrom_;

    // Belong to one record: a copy starts with none.
    struct Listeners : std::map<int, Listener> {
        Listeners() = default;
        // NOLINTNEXTLINE(bugprone-copy-constructor-init): the copy starts with no listeners on purpose.
        Listeners(const Listeners&)
            : std::map<int, Listener>()
        {
        }
        Listeners& operator=(const Listeners&) = delete;
    };
    Listeners listeners_;
    int nextListenerId_ = 1;
};

} // namespace zarvo
