#ifndef ZYLLOCKEDTEMPORARY_H
#define ZYLLOCKEDTEMPORARY_H

#include <string>

namespace Zyl
{

// The file that a save writes beside the file it saves, before it gives it
// that file's name: hidden, ".<name>.saving-" and 16 hexadecimal digits. Its
// writer holds a lock on it from the moment it is made until the writer
// closes it, and the system lets go of that lock only then, or when the
// writer dies; so a temporary that can be locked is one whose save was
// killed, whichever process, account, PID namespace or machine sharing the
// folder wrote it. The lock belongs to the open file, not to the process
// (an open file description lock): another thread of the writer's process
// cannot take it either, and no other descriptor of the file that the
// process opens and closes lets go of it.
class LockedTemporary
{
public:
    // A new temporary beside rkPath (native paths both), open for writing,
    // with the mode 0666 less the umask, and locked; its path in
    // rkTemporary. -1 (and errno) when none can be made. Where the file
    // system refuses locks, it is made unlocked (and nothing there is ever
    // taken for abandoned). The writer removes the temporary's name (or
    // gives it the file's) before it closes the descriptor.
    static int Create (const std::string& rkPath, std::string& rkTemporary);

    // Removes the abandoned temporaries, of any file, from the folder of
    // rkPath: regular files under such names that no writer holds and that
    // this account may read and remove. Every other file stays; a folder
    // that cannot be listed keeps them all.
    static void ClearAbandoned (const std::string& rkPath);
};

}

#endif
