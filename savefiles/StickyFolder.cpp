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
    __user_cap_header_struct kHeader { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct akData[_LINUX_CAPABILITY_U32S_3] {};
    return syscall(SYS_capget, &kHeader, akData) == 0
        && (akData[CAP_TO_INDEX(CAP_FOWNER)].effective & CAP_TO_MASK(CAP_FOWNER)) != 0;
}

}

const char* StickyFolder::WhyNotReplace (const std::string& rkPath, const struct stat& rkFile)
{
    struct stat kFolderStatus;
    if (stat(FileCalls::FolderOf(rkPath).c_str(), &kFolderStatus) == 0 && (kFolderStatus.st_mode & S_ISVTX) != 0
        && rkFile.st_uid != geteuid() && kFolderStatus.st_uid != geteuid()
        && !MayActAsAnyOwner())
    {
        return "another account owns it, in a folder where only a file's owner may "
            "replace it";
    }
    return nullptr;
}

}
