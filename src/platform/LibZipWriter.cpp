#include "platform/LibZipWriter.h"

#include "platform/ParallelDeflate.h"
#include "platform/TextFile.h"

#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>
#include <vector>

namespace zarvo {

namespace fs = std::filesystem;

namespace {

constexpr auto kPumpInterval = std::chrono::milliseconds(25);
constexpr size_t kReadBuffer = 256 * 1024;
constexpr zip_uint32_t kRegularFileMode = S_IFREG | 0644;

std::string zipPathOf(const std::string& zipBase) { return zipBase + ".zip"; }

// "dir/*.*" names every plain file of dir (in name order); anything else
// names one file. A trailing CR (the control's list separator) is dropped.
std::vector<fs::path> filesNamedBy(std::string filesToProcess)
{
    while (!filesToProcess.empty() && (filesToProcess.back() == '\r' || filesToProcess.back() == '\n'))
        filesToProcess.pop_back();
    std::vector<fs::path> files;
    const fs::path named(filesToProcess);
    std::error_code ec;
    if (named.filename() == "*.*") {
        const fs::path folder = named.parent_path().empty() ? fs::path(".") : named.parent_path();
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec))
                files.push_back(it->path());
        if (ec)
            return {};
        std::sort(files.begin(), files.end());
    } else if (fs::is_regular_file(named, ec)) {
        files.push_back(named);
    }
    return files;
}

// libzip writes the new zip to NAME.zip.XXXXXX and renames it. A failed or
// cancelled close should remove it; whatever it left is removed here.
class TempFileSweep {
public:
    explicit TempFileSweep(const fs::path& zipPath)
        : folder_(zipPath.parent_path().empty() ? fs::path(".") : zipPath.parent_path()),
          prefix_(zipPath.filename().string() + ".")
    {
        before_ = list();
    }

    void removeNewOnes() const
    {
        std::error_code ec;
        for (const auto& name : list())
            if (!before_.count(name))
                fs::remove(folder_ / name, ec);
    }

private:
    std::set<std::string> list() const
    {
        std::set<std::string> names;
        std::error_code ec;
        for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.size() == prefix_.size() + 6 && name.compare(0, prefix_.size(), prefix_) == 0)
                names.insert(name);
        }
        return names;
    }

    fs::path folder_;
    std::string prefix_;
    std::set<std::string> before_;
};

// One file streamed into libzip. Raises Adding when libzip opens it and
// Status as its bytes are read; stops the close when an abort is asked.
struct FileFeed {
    fs::path path;
    uint64_t size = 0;
    time_t mtime = 0;
    const ZipEvents* events = nullptr;
    const LibZipWriter* writer = nullptr;

    int level = 6;
    std::unique_ptr<ParallelDeflate> deflate;
    bool finished = false;
    uint32_t crc = 0;
    uint64_t bytesRead = 0;
    int completion = -1;
    std::chrono::steady_clock::time_point lastPump;
    zip_error_t error{};

    FileFeed() { zip_error_init(&error); }
    ~FileFeed()
    {
        closeFile();
        zip_error_fini(&error);
    }
    FileFeed(const FileFeed&) = delete;
    FileFeed& operator=(const FileFeed&) = delete;

    void closeFile()
    {
        if (deflate)
            deflate->close();
        deflate.reset();
    }

    void report()
    {
        const int now = size == 0 ? 100 : static_cast<int>(bytesRead * 100 / size);
        const auto clock = std::chrono::steady_clock::now();
        const bool changed = now != completion;
        if (changed) {
            completion = now;
            if (events->status)
                events->status(now);
        }
        if (changed || clock - lastPump >= kPumpInterval) {
            lastPump = clock;
            if (events->pumpEvents)
                events->pumpEvents();
        }
    }

    zip_int64_t fail(int zipError, int systemError = 0)
    {
        zip_error_set(&error, zipError, systemError);
        return -1;
    }

    zip_int64_t open()
    {
        if (events->adding)
            events->adding(path.string());
        deflate = std::make_unique<ParallelDeflate>(level);
        if (!deflate->open(path, size))
            return fail(ZIP_ER_OPEN, errno);
        finished = false;
        bytesRead = 0;
        completion = -1;
        lastPump = std::chrono::steady_clock::now();
        report();
        return writer->abortRequested() ? fail(ZIP_ER_CANCELLED) : 0;
    }

    zip_int64_t read(void* data, zip_uint64_t len)
    {
        if (writer->abortRequested())
            return fail(ZIP_ER_CANCELLED);
        const int64_t n = deflate->read(data, static_cast<size_t>(len));
        if (n < 0)
            return fail(ZIP_ER_READ, errno);
        bytesRead = deflate->bytesDone();
        if (n == 0) {
            finished = true;
            crc = deflate->crc();
            size = bytesRead;
        }
        report();
        if (writer->abortRequested())
            return fail(ZIP_ER_CANCELLED);
        return static_cast<zip_int64_t>(n);
    }

    zip_int64_t stat(void* data, zip_uint64_t len)
    {
        if (len < sizeof(zip_stat_t))
            return fail(ZIP_ER_INVAL);
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        // The data comes deflated already: libzip copies it as it is.
        st->size = size;
        st->mtime = mtime;
        st->comp_method = ZIP_CM_DEFLATE;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME | ZIP_STAT_COMP_METHOD;
        if (finished) {
            st->crc = crc;
            st->valid |= ZIP_STAT_CRC;
        }
        return sizeof(zip_stat_t);
    }

    // The level in the general purpose flags, as deflate writes them.
    zip_int64_t attributes(void* data, zip_uint64_t len)
    {
        if (len < sizeof(zip_file_attributes_t))
            return fail(ZIP_ER_INVAL);
        auto* a = static_cast<zip_file_attributes_t*>(data);
        zip_file_attributes_init(a);
        a->valid |= ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
        a->general_purpose_bit_mask = 0x0006;
        a->general_purpose_bit_flags = level < 3 ? 0x0004 : level > 7 ? 0x0002 : 0;
        return sizeof(zip_file_attributes_t);
    }

    static zip_int64_t callback(void* userdata, void* data, zip_uint64_t len, zip_source_cmd_t cmd)
    {
        auto* feed = static_cast<FileFeed*>(userdata);
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            return feed->open();
        case ZIP_SOURCE_READ:
            return feed->read(data, len);
        case ZIP_SOURCE_CLOSE:
            feed->closeFile();
            return 0;
        case ZIP_SOURCE_STAT:
            return feed->stat(data, len);
        case ZIP_SOURCE_GET_FILE_ATTRIBUTES:
            return feed->attributes(data, len);
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&feed->error, data, len);
        case ZIP_SOURCE_FREE:
            return 0; // owned by the add that made it
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                                  ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
        default:
            return feed->fail(ZIP_ER_OPNOTSUPP);
        }
    }
};

int cancelRequested(zip_t*, void* writer)
{
    return static_cast<const LibZipWriter*>(writer)->abortRequested() ? 1 : 0;
}

std::string errorText(zip_t* zip) { return zip_error_strerror(zip_get_error(zip)); }

std::string openErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Closes the zip; a failed close is discarded, which leaves the zip on disk
// as it was before the open. why gets libzip's text for the failure.
bool closeOrDiscard(zip_t* zip, const TempFileSweep& sweep, std::string& why)
{
    if (zip_close(zip) == 0)
        return true;
    why = errorText(zip);
    zip_discard(zip);
    sweep.removeNewOnes();
    return false;
}

bool addFeed(zip_t* zip, FileFeed& feed, int level)
{
    zip_source_t* source = zip_source_function(zip, &FileFeed::callback, &feed);
    if (!source)
        return false;
    const std::string entryName = feed.path.filename().string();
    const zip_int64_t index = zip_file_add(zip, entryName.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    const auto i = static_cast<zip_uint64_t>(index);
    // Entries get plain file attributes, whatever the file's own are.
    return zip_set_file_compression(zip, i, ZIP_CM_DEFLATE, static_cast<zip_uint32_t>(level)) == 0 &&
           zip_file_set_external_attributes(zip, i, 0, ZIP_OPSYS_UNIX, kRegularFileMode << 16) == 0;
}

} // namespace

int LibZipWriter::add(const std::string& zipBase, const std::string& filesToProcess, const ZipEvents& events)
{
    struct Busy {
        LibZipWriter& w;
        explicit Busy(LibZipWriter& writer) : w(writer) { w.adding_ = true; }
        ~Busy() { w.adding_ = false; w.abortRequested_ = false; }
    } busy(*this);
    failure_.clear();

    const std::vector<fs::path> files = filesNamedBy(filesToProcess);
    if (files.empty()) {
        failure_ = "nothing to add";
        return kZipNothingToAdd;
    }

    std::vector<std::unique_ptr<FileFeed>> feeds;
    for (const auto& file : files) {
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0) {
            failure_ = std::strerror(errno);
            return kZipNothingToAdd;
        }
        auto feed = std::make_unique<FileFeed>();
        feed->path = file;
        feed->size = static_cast<uint64_t>(st.st_size);
        feed->mtime = st.st_mtime;
        feed->level = level_;
        feed->events = &events;
        feed->writer = this;
        feeds.push_back(std::move(feed));
    }

    const std::string zipPath = zipPathOf(zipBase);
    int error = 0;
    zip_t* zip = zip_open(zipPath.c_str(), ZIP_CREATE, &error);
    if (!zip) {
        failure_ = openErrorText(error);
        return kZipFailed;
    }
    zip_register_cancel_callback_with_state(zip, &cancelRequested, nullptr, this);

    for (auto& feed : feeds) {
        if (!addFeed(zip, *feed, level_)) {
            failure_ = errorText(zip);
            zip_discard(zip);
            return kZipFailed;
        }
    }
    const TempFileSweep sweep{fs::path(zipPath)};
    if (!closeOrDiscard(zip, sweep, failure_))
        return abortRequested_ ? kZipAborted : kZipFailed;
    return 0;
}

int LibZipWriter::setComment(const std::string& zipBase, const std::string& commentFile)
{
    failure_.clear();
    const auto comment = readBytes(commentFile);
    if (!comment || comment->size() > 0xFFFF) {
        failure_ = "cannot read the comment " + commentFile;
        return kZipFailed;
    }
    const std::string zipPath = zipPathOf(zipBase);
    int error = 0;
    zip_t* zip = zip_open(zipPath.c_str(), 0, &error);
    if (!zip) {
        failure_ = openErrorText(error);
        return kZipFailed;
    }
    if (zip_set_archive_comment(zip, comment->data(), static_cast<zip_uint16_t>(comment->size())) != 0) {
        failure_ = errorText(zip);
        zip_discard(zip);
        return kZipFailed;
    }
    const TempFileSweep sweep{fs::path(zipPath)};
    return closeOrDiscard(zip, sweep, failure_) ? 0 : kZipFailed;
}

void LibZipWriter::requestAbort()
{
    // A request with no add running would stop the next run at once.
    if (adding_)
        abortRequested_ = true;
}

bool LibZipWriter::holdsCopyOf(const std::string& zipBase, const std::string& file)
{
    const std::string zipPath = zipPathOf(zipBase);
    int error = 0;
    zip_t* zip = zip_open(zipPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip)
        return false;
    struct ZipCloser {
        zip_t* z;
        ~ZipCloser() { zip_discard(z); }
    } closer{zip};

    const std::string entryName = fs::path(file).filename().string();
    zip_stat_t st;
    zip_stat_init(&st);
    std::error_code ec;
    const auto fileSize = fs::file_size(file, ec);
    if (ec || zip_stat(zip, entryName.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size != fileSize)
        return false;

    // libzip checks the entry's CRC at its end; the bytes are compared with
    // the file's as they come.
    zip_file_t* entry = zip_fopen(zip, entryName.c_str(), 0);
    if (!entry)
        return false;
    std::FILE* f = std::fopen(file.c_str(), "rb");
    bool same = f != nullptr;
    std::vector<char> a(kReadBuffer), b(kReadBuffer);
    uint64_t total = 0;
    while (same) {
        const zip_int64_t n = zip_fread(entry, a.data(), a.size());
        if (n < 0) {
            same = false;
            break;
        }
        if (n == 0)
            break;
        const size_t m = std::fread(b.data(), 1, static_cast<size_t>(n), f);
        same = m == static_cast<size_t>(n) && std::equal(a.begin(), a.begin() + n, b.begin());
        total += static_cast<uint64_t>(n);
    }
    if (same)
        same = total == fileSize && std::fgetc(f) == EOF;
    if (f)
        std::fclose(f);
    if (zip_fclose(entry) != 0)
        same = false;
    return same;
}

} // namespace zarvo
