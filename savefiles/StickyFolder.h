#ifndef STICKYFOLDER_H
#define STICKYFOLDER_H

#include <string>
#include <sys/stat.h>

namespace Zyl
{

// A folder with the sticky bit (mode 1000, as the system's temporary folder
// has) lets a program remove a file, or rename another over it, only where
// the program owns the file or the folder or may act as the owner of any
// file (CAP_FOWNER, as root usually may). Both form programs replace their
// files by such a rename, and both tell a player why the kernel refuses it
// in the same words.
class StickyFolder
{
public:
    // Why this program may not replace the file at rkPath, whose status is
    // rkFile, where its folder is sticky: whose the file is, what the folder
    // lets others do, and who must act before this program can save it.
    // Empty where the folder lets it (a folder that is not sticky leaves
    // the question to its other rights).
    static std::string WhyNotReplace (const std::string& rkPath, const struct stat& rkFile);
};

}

#endif
