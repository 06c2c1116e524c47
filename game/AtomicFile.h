#ifndef ATOMICFILE_H
#define ATOMICFILE_H

#include <string>

namespace Zyl
{

// Replaces a file's contents so that a reader at any moment sees either the
// old file or the whole new one: the text goes to a new file beside it,
// which is then renamed over it.
class AtomicFile
{
public:
    // rkPath is a native path. Throws std::runtime_error naming the file and
    // the reason when the text cannot be written; the old file then stays.
    static void Replace (const std::string& rkPath, const std::string& rkText);
};

}

#endif
