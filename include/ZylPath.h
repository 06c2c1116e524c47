#ifndef ZYLPATH_H
#define ZYLPATH_H

#include <cstddef>
#include <cstdio>
#include <string>

namespace Zyl
{

// The programs name their files with Windows paths such as
// ".\data\levels\config.dat", in the files they write and in cache keys.
// Those texts are kept as they are; only at the moment a file is opened is
// the separator turned into the one this system uses.
class Path
{
public:
    static std::string ToNative (const char* acPath);
    static FILE* Open (const char* acPath, const char* acMode);

    // What a read does with a symbolic link under the file's own name; links
    // among the folders above it are always followed.
    enum LinkRule
    {
        // The file it leads to is read (an installed data file may be a
        // link into a shared folder).
        FOLLOW_LINK,
        // Nothing is read through a link: a file read is the very file
        // that the name held when it was opened, even where another
        // program swaps the name for a link in the meantime.
        REFUSE_LINK
    };

    // Reads the whole of a regular file of at most uiMaxBytes bytes into
    // rkBytes, following links. False, with rkBytes empty, for anything
    // else: a missing file, a folder, a device (which may never end), a
    // named pipe (which may never be written) or a larger file. Paths that
    // come from outside files are read with it, so that no such name can
    // stall the program. On false, errno tells why: ENOENT where nothing
    // has the name, ELOOP where it is a link that the rule refuses (or the
    // links among the folders above it loop), EINVAL where it is not a
    // regular file, EFBIG where the file is larger, otherwise what the open
    // or a read met.
    static bool ReadRegularFile (const char* acPath, std::size_t uiMaxBytes,
        std::string& rkBytes);

    // The same for a path this system gave (a program's folder, say), taken
    // as it is: a backslash in it is part of a name; a link under the
    // file's own name is read or refused as eLink says.
    static bool ReadNativeRegularFile (const std::string& rkPath,
        std::size_t uiMaxBytes, std::string& rkBytes, LinkRule eLink = FOLLOW_LINK);

    // Gives a written and flushed file (native paths both) the name where
    // nothing has it: by a hard link, or where the file system has none
    // (FAT, exFAT) by a rename that refuses to replace; where it has
    // neither, a rename after a look that finds nothing under the name
    // (another program that takes the name in the same instant may then
    // lose its file). False (and errno EEXIST when something has the name)
    // when it cannot be given; rbMoved tells whether the written file's own
    // name is gone.
    static bool PlaceNew (const std::string& rkWritten, const std::string& rkPath,
        bool& rbMoved);
    // Flushes an open file to the disk (fsync, again when a signal cut it
    // short).
    static bool Flush (int iFile);
    // What a file system answers for a feature that it lacks: hard links,
    // owners, modes or extended attributes such as ACLs. FAT and exFAT
    // drives refuse with EPERM, FUSE file systems without the call with
    // ENOSYS, others with EOPNOTSUPP (which is ENOTSUP).
    static bool IsMissingFeature (int iError);
};

}

#endif
