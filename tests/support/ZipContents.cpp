#include "ZipContents.h"

#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/TextFile.h"
#include "run/ReleaseRecord.h"

namespace zarvo {

std::vector<std::string> ZipContents::names() const
{
    std::vector<std::string> out;
    for (const auto& e : entries)
        out.push_back(e.name);
    return out;
}

const ZipEntryInfo* ZipContents::find(const std::string& name) const
{
    for (const auto& e : entries)
        if (e.name == name)
            return &e;
    return nullptr;
}

namespace {

// A 16-bit field of the raw zip; 0xFFFF beyond its end.
uint16_t u16At(const std::string& raw, uint64_t at)
{
    if (at + 2 > raw.size())
        return 0xFFFF;
    return static_cast<uint16_t>(static_cast<unsigned char>(raw[at]) | static_cast<unsigned char>(raw[at + 1]) << 8);
}

// The modification time of an extended timestamp in this header.
std::optional<uint32_t> unixTimeOf(zip_t* zip, zip_int64_t index, zip_flags_t header)
{
    zip_uint16_t length = 0;
    const zip_uint8_t* ut =
        zip_file_extra_field_get_by_id(zip, static_cast<zip_uint64_t>(index), 0x5455, 0, &length, header);
    if (!ut || length < 5 || (ut[0] & 1) == 0)
        return std::nullopt;
    return static_cast<uint32_t>(ut[1] | ut[2] << 8 | ut[3] << 16 | static_cast<uint32_t>(ut[4]) << 24);
}

// The entry's central directory record; npos when there is none.
size_t centralRecord(const std::string& raw, const std::string& name)
{
    // Central directory records: signature PK\1\2, name at 46.
    for (size_t p = raw.find("PK\x01\x02"); p != std::string::npos; p = raw.find("PK\x01\x02", p + 4)) {
        if (p + 46 > raw.size())
            break;
        auto u16 = [&](size_t at) {
            return static_cast<uint16_t>(static_cast<unsigned char>(raw[at]) | static_cast<unsigned char>(raw[at + 1])
                                                                                   << 8);
        };
        const uint16_t nameLen = u16(p + 28);
        if (raw.compare(p + 46, nameLen, name) == 0 && nameLen == name.size())
            return p;
    }
    return std::string::npos;
}

uint64_t localHeaderOffset(const std::string& raw, size_t central)
{
    if (central == std::string::npos)
        return UINT64_MAX;
    uint64_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(raw[central + 42 + static_cast<size_t>(i)]);
    return v;
}

} // namespace

std::optional<ZipContents> ReadZip(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip)
        return std::nullopt;
    ZipContents contents;
    int len = 0;
    if (const char* c = zip_get_archive_comment(zip, &len, ZIP_FL_ENC_RAW))
        contents.comment.assign(c, static_cast<size_t>(len));
    const zip_int64_t n = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0)
            continue;
        ZipEntryInfo e;
        e.name = st.name;
        e.size = st.size;
        e.crc = st.crc;
        e.method = st.comp_method;
        e.compressedSize = st.comp_size;
        const size_t central = centralRecord(raw, e.name);
        const uint64_t local = localHeaderOffset(raw, central);
        e.levelFlags = u16At(raw, local + 6) & 0x6;
        e.localVersion = u16At(raw, local + 4);
        e.centralVersion = central != std::string::npos ? u16At(raw, central + 6) : 0xFFFF;
        e.text = central != std::string::npos && (static_cast<unsigned char>(raw[central + 36]) & 1) != 0;
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(zip, static_cast<zip_uint64_t>(i), 0, &system, &attributes) == 0) {
            e.madeBy = system;
            e.mode = attributes >> 16;
        }
        e.unixTime = unixTimeOf(zip, i, ZIP_FL_CENTRAL);
        e.localUnixTime = unixTimeOf(zip, i, ZIP_FL_LOCAL);
        if (zip_file_t* f = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0)) {
            char buf[65536];
            zip_int64_t r;
            while ((r = zip_fread(f, buf, sizeof buf)) > 0)
                e.bytes.append(buf, static_cast<size_t>(r));
            zip_fclose(f);
        }
        contents.entries.push_back(std::move(e));
    }
    zip_discard(zip);
    return contents;
}

size_t ZlibDeflatedSize(const std::string& bytes, int level)
{
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return 0;
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
    const size_t n = z.total_out;
    deflateEnd(&z);
    return done ? n : 0;
}

std::vector<std::string> FileNamesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> VolumesIn(const std::filesystem::path& workFolder)
{
    std::vector<std::string> names = FileNamesIn(workFolder);
    std::erase(names, std::string(kReleaseRecordName));
    return names;
}

void UnpackRelease(const std::filesystem::path& zips, const std::filesystem::path& out, const std::string& unpack)
{
    std::vector<std::filesystem::path> volumes;
    for (const auto& name : FileNamesIn(zips)) {
        const auto zip = ReadZip(zips / name);
        EXPECT_TRUE(zip && !zip->entries.empty()) << name;
        if (!zip || zip->entries.empty())
            return;
        volumes.push_back(out / zip->entries[0].name);
        EXPECT_TRUE(writeBytes(volumes.back(), zip->entries[0].bytes));
    }
    const std::string first = volumes.empty() ? std::string() : volumes.front().filename().string();
    const std::string cmd = "cd '" + out.string() + "' && " + unpack + " " + first + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::error_code ec;
    for (const auto& v : volumes)
        std::filesystem::remove(v, ec);
}

} // namespace zarvo
