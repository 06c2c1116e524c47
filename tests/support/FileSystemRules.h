#ifndef FILESYSTEMRULES_H
#define FILESYSTEMRULES_H

#include <functional>
#include <string>

// The rules of the file systems that players keep their files on, played by
// this test program's own file calls in an ordinary folder, so that what a
// save does there is tested on every machine, whatever it may mount. While
// a FileSystemRules object lives, the calls below behave in this process,
// and in the processes it forks meanwhile, as on that file system; the
// rest of the time they are the system's own.
enum class FileSystemRule
{
    // None: the calls are the system's own.
    NONE,
    // An NFS client: flock takes a whole-file lock of the kind fcntl
    // takes, which belongs to the process (closing any descriptor of the
    // file lets go of it) and whose exclusive form needs a descriptor open
    // for writing (EBADF).
    NFS,
    // A FUSE passthrough that gives each name its own node (bindfs): a hard
    // link makes a new node under the new name, so that a lock taken
    // through one name holds nothing through the other.
    NODE_PER_NAME,
    // A FAT or exFAT drive: no hard links, owners, modes or extended
    // attributes (EPERM, EOPNOTSUPP).
    FAT,
    // The same through FUSE (exfat-fuse), which has no rename that refuses
    // to replace either (EINVAL).
    FAT_THROUGH_FUSE,
    // A file system with POSIX ACLs, on a machine whose own folder may keep
    // none: the access ACLs are kept by the calls, in this process only.
    ACLS
};

class FileSystemRules
{
public:
    explicit FileSystemRules (FileSystemRule eRule);
    ~FileSystemRules ();

    FileSystemRules (const FileSystemRules&) = delete;
    FileSystemRules& operator= (const FileSystemRules&) = delete;

    // Under ACLS: gives the file its access ACL (the attribute's bytes), or
    // reads it back ("" for none).
    static void SetAccessAcl (const std::string& rkPath, const std::string& rkAcl);
    static std::string GetAccessAcl (const std::string& rkPath);

    // From now on, in this process and those it forks: rkStop runs before
    // each call that gives a file whose name starts with rkPrefix its
    // owner, group, mode or ACL (fchown, fchmod, fsetxattr), so that a test
    // can stop a save there (and kill it).
    static void StopBeforeAccessOf (const std::string& rkPrefix,
        const std::function<void ()>& rkStop);
};

#endif
