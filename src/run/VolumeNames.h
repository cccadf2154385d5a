#pragma once
// The names the volumes of a set can have, as a zip reader's disk compares
// names (ignoring ASCII case): the archive file and every further volume
// the chosen archiver may write.
//   rar: demo.rar, demo.part1.rar (of any width: demo.part001.rar in a
//        set of more than 99), and the old naming demo.r00 .. demo.z99
//        that a rar set up for it writes
//   ace: demo.ace, demo.c00 .. demo.c99, demo.100 .., each also with
//        ".partial", the name a volume has until it is whole.

#include <string>

#include "job/PackagingJob.h"

namespace zarvo {

bool IsVolumeName(const std::string& name, const std::string& archiveName, Archiver archiver);

} // namespace zarvo
