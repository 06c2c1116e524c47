/*
 * Builds the text a player is shown when a sticky folder stops this account from renaming a save
 * over a file it does not own. It returns empty text wherever the kernel would allow the rename,
 * and asks the kernel whether the capability that lifts the rule is held.
 */
#include "StickyFolder.h"
#include "FileCalls.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Zyl
{

namespace
{

// Asked of the kernel, not taken from being root: root may have been
// denied it, and another account may have been granted it.
bool MayActAsAnyOwner ()
{
    // Version 3 capability sets span _LINUX_CAPABILITY_U32S_3 words, so the data array needs that
    // many entries; pid 0 asks about the calling thread.
    __user_cap_header_struct kHeader { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct akData[_LINUX_CAPABILITY_U32S_3] {};
    // A failing capget counts as not holding CAP_FOWNER, so the refusal text is still given.
    return syscall(SYS_capget, &kHeader, akData) == 0
        && (akData[CAP_TO_INDEX(CAP_FOWNER)].effective & CAP_TO_MASK(CAP_FOWNER)) != 0;
}

}

std::string StickyFolder::WhyNotReplace (const std::string& rkPath, const struct stat& rkFile)
{
    struct stat kFolder;
    // Any one of these gives empty text: the folder cannot be statted, it is not sticky, the file
    // or the folder belongs to the effective account, or the capability is held; the system call
    // runs last.
    if (stat(FileCalls::FolderOf(rkPath).c_str(), &kFolder) != 0 || (kFolder.st_mode & S_ISVTX) == 0
        || rkFile.st_uid == geteuid() || kFolder.st_uid == geteuid() || MayActAsAnyOwner())
    {
        return std::string();
    }
    const std::string kOwner = "account " + std::to_string(rkFile.st_uid);
    const std::string kFolderOwner = "account " + std::to_string(kFolder.st_uid);
    return kOwner + " owns it, in a folder where only a file's owner may replace it: the "
        "folder (mode " + FileCalls::ModeText(kFolder.st_mode) + ", " + kFolderOwner + "'s) is sticky, and lets every account "
        "that may put files in it add files of its own but replace or remove only those; "
        + kOwner + (rkFile.st_uid == kFolder.st_uid ? std::string() : " or " + kFolderOwner)
        + " must remove it before this account can save it";
}

}
