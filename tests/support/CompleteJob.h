#pragma once
// A job that passes every check, on real files in a test's folder.

#include <string>

#include "TempDir.h"
#include "job/PackagingJob.h"

namespace zarvo {

// Makes work/src (one file), work/file_id.diz, work/rel.nfo and work/zips in
// the folder and returns a job naming them, archive "demo". The nfo the job
// names may be another one, such as a missing file.
PackagingJob CompleteJobIn(const TempDir& dir, const std::string& nfo = "rel.nfo");

// A job folder that travels: makes src (a.bin, and skip.me that the job
// skips), file_id.diz, rel.nfo, extra.txt and zips in the folder of the
// test's folder and returns a job naming each of them relative to it.
PackagingJob RelativeJobIn(const TempDir& dir, const std::string& folder);

} // namespace zarvo
