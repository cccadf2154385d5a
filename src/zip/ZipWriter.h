#pragma once
// Writes the zips: each zip whole, in one pass, with its items in the order
// given and the comment's raw bytes. A zip appears under its name only once
// it is complete and checked against every file it holds.
//
// The life of one zip. It is begun (begin) when its first items are written
// under a temporary name beside its own, NAME.zip.RANDOM.partial, and their
// checks run on; written (write, or finish of a zip begun) when every item,
// the directory and the comment are in it and the whole zip has checked out
// against every item's file, still under the temporary name. Asked without
// nameLater it is then named at once: renamed over any file of its name,
// brought to the disk with its folder. Asked with nameLater, as the zip stage
// does, it waits in the writer until takeWaiting hands it, with every other
// waiting zip, to a batch; the batch names them in order, renames each and
// brings each folder to the disk once. A zip failed, aborted, discarded or
// not named by its batch loses its temporary file; nothing of its name has
// changed.
//
// Threads. Writing, beginning, finishing and taking the waiting zips happen
// on the caller's thread, which alone appends to a zip's file and raises its
// events. The workers (one per processor) deflate the items' blocks, copy
// stored data and check what was written; they own the blocks they make
// until the caller's thread takes them. A batch, once taken, is its own: it
// is named on any one thread while the writer goes on with the next zips,
// its syncs side by side on the workers. An abort may be asked from any
// thread; it stops the step in progress.
//
// Bounds. The files of the next zips are deflated ahead up to
// ParallelZipWriter::kAheadBytes (kAheadOfBegunBytes while zips are begun);
// of the zips begun the last kOpenBegun keep their files open, the others,
// and every waiting zip, are closed until they are needed again. The stage
// keeps at most two batches: the one being named and the next, each bounded
// by kBytesNamedTogether and kZipsNamedTogether.
//
// Deleting. The writer deletes none of the files a zip was made from. A
// request names those that may go (deleteOnceNamed); they come back only in
// a batch's naming, with the zip that took its name and is on the disk
// (ZipNamingResult::named). Its caller deletes each of them only once the
// last look finds the zip at its name still the file written and checked,
// and the file still as it was when the zip was made of it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileStamp.h"

namespace zarvo {

struct ZipEvents {
    // The file being added (its path as given).
    std::function<void(const std::string& fileName)> adding;
    // Completion of the current file, 0 to 100.
    std::function<void(int completion)> status;
    // Lets the window handle its events (Abort, Exit) while a zip is written.
    std::function<void()> pumpEvents;
};

struct ZipItem {
    std::string path;      // the file to store
    std::string entryName; // its name in the zip
    // The entry takes the mode and time of its file; for a working copy,
    // those of the user's file it was made from (madeFrom), but a copy that
    // was changed keeps the time it was made.
    std::string madeFrom;
    bool changedCopy = false;
    // The file goes, unchanged, into every zip of the release (the nfo, an
    // extra, a diz without numbers): while it is still the file it was,
    // the writer may write the entry it made of it for an earlier zip again.
    bool sameInEveryZip = false;
};

// A file a zip was made from, to be deleted once the zip has its name: as
// it was when the zip was made from it, for the last look before its delete.
struct FileToDelete {
    std::string path;
    FileStamp checked;
};

struct ZipRequest {
    std::string zipPath;        // "folder/demo01.zip"
    std::vector<ZipItem> items; // stored in this order
    std::string comment;        // the zip comment, bytes as they are
    // The files the next zips are made from, in order, empty for the last
    // zip: the writer may start on the first few while it finishes this zip.
    std::vector<std::string> followedBy;
    // The zip, written and checked, waits for takeWaiting instead of taking
    // its name at once, so that several zips reach the disk together.
    bool nameLater = false;
    // The files that may go once the zip is named; the writer hands them
    // back with the zip's name (ZipNamingResult), and deletes nothing.
    std::vector<FileToDelete> deleteOnceNamed;
};

struct ZipWriteResult {
    enum class Status { Written, Failed, Aborted };
    Status status = Status::Written;
    std::string reason; // in words, when not written

    bool written() const { return status == Status::Written; }
};

// A zip begun by ZipWriter::begin, known to the writer until it is
// finished or discarded.
using BegunZip = int;

// A zip that took its name: the file written and checked at that name,
// and the files its request named to delete.
struct NamedZip {
    std::string zipPath;
    FileStamp file;
    std::vector<FileToDelete> deleteOnceNamed;
    // The CRC-32 its first entry carries: that of its first item's bytes,
    // as the zip was checked against them.
    uint32_t firstEntryCrc = 0;
};

// What a batch's naming did: Written when every waiting zip has its name
// and is on the disk; otherwise the reason. `named` holds the zips that
// have their names and are on the disk, in the order they were written:
// theirs, and only theirs, are the files that may be deleted.
struct ZipNamingResult {
    ZipWriteResult result;
    std::vector<NamedZip> named;
};

// Zips written with nameLater, taken from the writer together: named on
// any thread while the writer goes on with the next zips. Those it has not
// named when it goes are removed.
class WaitingZipBatch {
public:
    virtual ~WaitingZipBatch() = default;
    // Brings the zips to the disk, renames them in order and brings their
    // folder entries to the disk once: a zip in `named` may lose its
    // files. The zips after a failure are removed. Once only.
    virtual ZipNamingResult name() = 0;
};

struct ZipBeginResult {
    ZipWriteResult result;
    BegunZip zip = 0; // when result is Written
};

class ZipWriter {
public:
    virtual ~ZipWriter() = default;
    // 6 normally, 9 with "Zip Extra".
    virtual void setCompressionLevel(int level) = 0;
    // Writes the zip under a temporary name beside it and checks it against
    // every item's file. Without nameLater it then renames it over any file
    // of its name: Written means the zip and its name are on the disk. With
    // nameLater, Written means written and checked, waiting for its batch.
    // On a failure or an abort the temporary file is removed and nothing of
    // the zip's name has changed. Items of one name (FirstSharedEntryName)
    // fail the zip before it is begun.
    virtual ZipWriteResult write(const ZipRequest& request, const ZipEvents& events) = 0;
    // The same write in two steps, for a zip whose first items are ready
    // before the rest: begin writes request.items under a temporary name
    // made from request.zipPath (a name of the same form, the final one
    // may not be known yet) and starts their checks; finish waits for
    // them (first items that do not check out are written again, with the
    // rest, as write does), appends rest.items,
    // writes the directory and rest.comment, checks the whole zip and
    // renames it to rest.zipPath, as write does. A failed or aborted finish
    // removes the temporary file; so does discard, for a zip that is not
    // to be finished. Either ends the writer's knowledge of the zip.
    virtual ZipBeginResult begin(const ZipRequest& request, const ZipEvents& events) = 0;
    virtual ZipWriteResult finish(BegunZip zip, const ZipRequest& rest, const ZipEvents& events) = 0;
    virtual void discard(BegunZip zip) = 0;
    // A write or finish asked with nameLater leaves its zip complete and
    // checked under its temporary name. takeWaiting hands every waiting
    // zip over to a batch that names them; discardWaiting removes them.
    // Either ends the writer's knowledge of them.
    virtual std::unique_ptr<WaitingZipBatch> takeWaiting() = 0;
    virtual void discardWaiting() = 0;
    // Removes the temporary files an interrupted write of this user left in
    // the folder, for the zip names that isOurs accepts; no other file,
    // nor those of zips begun and not yet finished or discarded.
    virtual void removeUnfinished(const std::string& folder,
                                  const std::function<bool(const std::string& zipName)>& isOurs) = 0;
    // Stops the write in progress; forgotten once that write has returned (the
    // run keeps its own request for the steps between zips).
    virtual void requestAbort() = 0;
};

} // namespace zarvo
