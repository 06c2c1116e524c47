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
};

}

#endif
