/*
 * Replaces flock, link, renameat2, fchmod, fchown and the extended-attribute calls for the whole
 * test program, so that each behaves as the file system chosen in gs_eRule does. Each replacement
 * looks up the C library's own definition once, through dlsym with RTLD_NEXT, and falls through to
 * it unless the rule changes the call. A FileSystemRules object sets the rule while it lives.
 * Under ACLS, the access ACLs live in a map keyed by device and inode, which the xattr calls and
 * the static accessors share. The stop set by StopBeforeAccessOf runs first in fchmod, fchown and
 * fsetxattr, before any rule refuses the call.
 */
#include "FileSystemRules.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

// The calls are replaced for the whole program: the program's own
// definitions come before the C library's, which they reach through
// RTLD_NEXT.

namespace
{

FileSystemRule gs_eRule = FileSystemRule::NONE;

// This is the extended attribute in which Linux keeps a file's POSIX access ACL; under ACLS only
// this name is intercepted, and any other attribute passes through to the C library.
const char gs_acAccessAcl[] = "system.posix_acl_access";

// FileSystemRules::StopBeforeAccessOf's.
std::string gs_kStopPrefix;
std::function<void ()> gs_kStop;

// Runs the stop where the file open as iFile has a name of the prefix.
void StopBeforeAccessOf (int iFile)
{
    if (gs_kStopPrefix.empty())
        return;
    // readlink does not end the name with a zero byte, so one byte of the buffer is kept spare and
    // the string is built from the returned length instead.
    char acName[4096];
    ssize_t iSize = readlink(("/proc/self/fd/" + std::to_string(iFile)).c_str(), acName,
        sizeof(acName) - 1);
    if (iSize <= 0)
        return;
    std::string kPath(acName, (std::size_t)iSize);
    // With no slash, find_last_of gives npos and npos + 1 wraps to 0, taking the whole path; for
    // /tmp/a/save.part and the prefix save, the name save.part matches.
    std::string kName = kPath.substr(kPath.find_last_of('/') + 1);
    if (kName.compare(0, gs_kStopPrefix.size(), gs_kStopPrefix) == 0)
        gs_kStop();
}

bool IsFat ()
{
    return gs_eRule == FileSystemRule::FAT || gs_eRule == FileSystemRule::FAT_THROUGH_FUSE;
}

template <typename Call>
Call Next (Call, const char* acName)
{
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, acName));
}

// The pointer is a function-local static, so dlsym runs only on the first call, and C++ guards
// that initialisation across threads.
#define NEXT(name) static const auto s_pfNext_##name = Next(&name, #name)

int Refuse (int iError)
{
    errno = iError;
    return -1;
}

// The access ACLs under ACLS, by file.
std::map<std::pair<dev_t, ino_t>, std::string>& AccessAcls ()
{
    // Keying by device and inode lets an ACL follow the file through renames and hard links. The
    // map is built on first use, so it exists whenever any replacement runs.
    static std::map<std::pair<dev_t, ino_t>, std::string> s_kAcls;
    return s_kAcls;
}

std::pair<dev_t, ino_t> FileOf (const struct stat& rkStatus)
{
    return { rkStatus.st_dev, rkStatus.st_ino };
}

bool IsAccessAcl (const char* acName)
{
    return std::strcmp(acName, gs_acAccessAcl) == 0;
}

// A new node under rkTo with rkFrom's mode and bytes.
int CopyAsNewNode (const char* acFrom, const char* acTo)
{
    int iFrom = open(acFrom, O_RDONLY | O_CLOEXEC);
    struct stat kStatus;
    if (iFrom < 0 || fstat(iFrom, &kStatus) != 0)
        return -1;
    int iTo = open(acTo, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kStatus.st_mode & 07777);
    // errno is saved right after the open, before the copy loop, so that read, write and close
    // cannot change the error reported for a failed open of the target.
    int iError = errno;
    char acBuffer[4096];
    ssize_t iRead = 0;
    while (iTo >= 0 && (iRead = read(iFrom, acBuffer, sizeof(acBuffer))) > 0)
    {
        if (write(iTo, acBuffer, (size_t)iRead) != iRead)
            break;
    }
    close(iFrom);
    if (iTo < 0)
        return Refuse(iError);
    close(iTo);
    return 0;
}

}

FileSystemRules::FileSystemRules (FileSystemRule eRule)
{
    gs_eRule = eRule;
}

FileSystemRules::~FileSystemRules ()
{
    gs_eRule = FileSystemRule::NONE;
    AccessAcls().clear();
}

void FileSystemRules::SetAccessAcl (const std::string& rkPath, const std::string& rkAcl)
{
    struct stat kStatus;
    // lstat keys the entry by the path's own node, without following a final symlink; a path that
    // cannot be stat'ed stores nothing.
    if (lstat(rkPath.c_str(), &kStatus) == 0)
        AccessAcls()[FileOf(kStatus)] = rkAcl;
}

std::string FileSystemRules::GetAccessAcl (const std::string& rkPath)
{
    struct stat kStatus;
    if (lstat(rkPath.c_str(), &kStatus) != 0)
        return std::string();
    auto kFound = AccessAcls().find(FileOf(kStatus));
    return kFound == AccessAcls().end() ? std::string() : kFound->second;
}

void FileSystemRules::StopBeforeAccessOf (const std::string& rkPrefix,
    const std::function<void ()>& rkStop)
{
    gs_kStopPrefix = rkPrefix;
    gs_kStop = rkStop;
}

namespace
{

// An NFS client's flock: a whole-file lock of the kind fcntl takes, which
// belongs to the process (closing any of its descriptors of the file lets
// go of it) and whose exclusive form needs a descriptor open for writing.
int FlockOnNfs (int iFile, int iOperation)
{
    struct flock kLock {};
    kLock.l_whence = SEEK_SET;
    kLock.l_type = (iOperation & LOCK_UN) != 0 ? F_UNLCK
        : (iOperation & LOCK_EX) != 0 ? F_WRLCK : F_RDLCK;
    if (fcntl(iFile, (iOperation & LOCK_NB) != 0 ? F_SETLK : F_SETLKW, &kLock) == 0)
        return 0;
    // fcntl reports a lock held elsewhere as EACCES or EAGAIN, while flock's callers expect
    // EWOULDBLOCK.
    return Refuse(errno == EACCES || errno == EAGAIN ? EWOULDBLOCK : errno);
}

}

extern "C" int flock (int iFile, int iOperation) noexcept
{
    NEXT(flock);
    if (gs_eRule == FileSystemRule::NFS)
        return FlockOnNfs(iFile, iOperation);
    return s_pfNext_flock(iFile, iOperation);
}

extern "C" int link (const char* acFrom, const char* acTo) noexcept
{
    NEXT(link);
    if (IsFat())
        return Refuse(EPERM);
    if (gs_eRule == FileSystemRule::NODE_PER_NAME)
        return CopyAsNewNode(acFrom, acTo);
    return s_pfNext_link(acFrom, acTo);
}

extern "C" int renameat2 (int iFromFolder, const char* acFrom, int iToFolder,
    const char* acTo, unsigned int uiFlags) noexcept
{
    NEXT(renameat2);
    if (gs_eRule == FileSystemRule::FAT_THROUGH_FUSE && uiFlags != 0)
        return Refuse(EINVAL);
    return s_pfNext_renameat2(iFromFolder, acFrom, iToFolder, acTo, uiFlags);
}

extern "C" int fchmod (int iFile, mode_t uiMode) noexcept
{
    NEXT(fchmod);
    // The stop runs before the FAT refusal, so a test can stop a save at this call even where the
    // call then fails.
    StopBeforeAccessOf(iFile);
    if (IsFat())
        return Refuse(EPERM);
    return s_pfNext_fchmod(iFile, uiMode);
}

extern "C" int fchown (int iFile, uid_t uiOwner, gid_t uiGroup) noexcept
{
    NEXT(fchown);
    StopBeforeAccessOf(iFile);
    if (IsFat())
        return Refuse(EPERM);
    return s_pfNext_fchown(iFile, uiOwner, uiGroup);
}

namespace
{

// The access ACL kept for the file under ACLS, as getxattr gives it.
ssize_t GetAccessAclOf (const struct stat& rkStatus, void* pvValue, size_t uiSize)
{
    auto kFound = AccessAcls().find(FileOf(rkStatus));
    if (kFound == AccessAcls().end())
        return Refuse(ENODATA);
    const std::string& kAcl = kFound->second;
    // This is getxattr's size query: a zero size asks only for the length, and nothing is written
    // to pvValue.
    if (uiSize == 0)
        return (ssize_t)kAcl.size();
    if (uiSize < kAcl.size())
        return Refuse(ERANGE);
    std::memcpy(pvValue, kAcl.data(), kAcl.size());
    return (ssize_t)kAcl.size();
}

// The mode bits of an access ACL that has only the owner's, the owning
// group's and the others' entries (the kernel keeps such an ACL as the
// mode alone); -1 for any other.
int ModeOfMinimalAcl (const void* pvValue, size_t uiSize)
{
    const unsigned char* pucBytes = static_cast<const unsigned char*>(pvValue);
    int iMode = 0;
    // The loop skips the 4-byte header and reads 8-byte entries; a 28-byte value holds three, at
    // offsets 4, 12 and 20, and a trailing partial entry is never read.
    for (size_t uiAt = 4; uiAt + 8 <= uiSize; uiAt += 8)
    {
        unsigned uiTag = pucBytes[uiAt] | (pucBytes[uiAt + 1] << 8);
        int iPermissions = pucBytes[uiAt + 2] & 7;
        // The shift places each entry's three permission bits at 6, 3 or 0; for example, entries
        // of rw-, r-- and r-- give 0644. Any other tag returns -1.
        int iShift = uiTag == 0x01 ? 6 : uiTag == 0x04 ? 3 : uiTag == 0x20 ? 0 : -1;
        if (iShift < 0)
            return -1;
        iMode |= iPermissions << iShift;
    }
    return iMode;
}

}

// libacl reads a file's ACLs by its name, following links, or through a
// descriptor.
extern "C" ssize_t getxattr (const char* acPath, const char* acName, void* pvValue,
    size_t uiSize) noexcept
{
    NEXT(getxattr);
    if (IsFat())
        return Refuse(EOPNOTSUPP);
    if (gs_eRule != FileSystemRule::ACLS || !IsAccessAcl(acName))
        return s_pfNext_getxattr(acPath, acName, pvValue, uiSize);
    struct stat kStatus;
    if (stat(acPath, &kStatus) != 0)
        return -1;
    return GetAccessAclOf(kStatus, pvValue, uiSize);
}

extern "C" ssize_t fgetxattr (int iFile, const char* acName, void* pvValue, size_t uiSize)
    noexcept
{
    NEXT(fgetxattr);
    if (IsFat())
        return Refuse(EOPNOTSUPP);
    if (gs_eRule != FileSystemRule::ACLS || !IsAccessAcl(acName))
        return s_pfNext_fgetxattr(iFile, acName, pvValue, uiSize);
    struct stat kStatus;
    if (fstat(iFile, &kStatus) != 0)
        return -1;
    return GetAccessAclOf(kStatus, pvValue, uiSize);
}

extern "C" int fsetxattr (int iFile, const char* acName, const void* pvValue, size_t uiSize,
    int iFlags) noexcept
{
    NEXT(fsetxattr);
    StopBeforeAccessOf(iFile);
    if (IsFat())
        return Refuse(EOPNOTSUPP);
    struct stat kStatus;
    if (gs_eRule != FileSystemRule::ACLS || !IsAccessAcl(acName))
        return s_pfNext_fsetxattr(iFile, acName, pvValue, uiSize, iFlags);
    if (fstat(iFile, &kStatus) != 0)
        return -1;
    int iMode = ModeOfMinimalAcl(pvValue, uiSize);
    if (iMode >= 0)
    {
        AccessAcls().erase(FileOf(kStatus));
        // A minimal ACL is kept as the mode alone: the entry is dropped and the permission bits
        // are set, keeping the setuid, setgid and sticky bits. The call goes to the fchmod defined
        // above, so its stop and rules apply as well.
        return fchmod(iFile, (kStatus.st_mode & 07000) | (mode_t)iMode);
    }
    AccessAcls()[FileOf(kStatus)].assign((const char*)pvValue, uiSize);
    return 0;
}

extern "C" int fremovexattr (int iFile, const char* acName) noexcept
{
    NEXT(fremovexattr);
    if (IsFat())
        return Refuse(EOPNOTSUPP);
    struct stat kStatus;
    if (gs_eRule != FileSystemRule::ACLS || !IsAccessAcl(acName))
        return s_pfNext_fremovexattr(iFile, acName);
    if (fstat(iFile, &kStatus) != 0)
        return -1;
    // Removing an ACL that was never kept fails with ENODATA, as it does for an absent attribute.
    return AccessAcls().erase(FileOf(kStatus)) > 0 ? 0 : Refuse(ENODATA);
}
