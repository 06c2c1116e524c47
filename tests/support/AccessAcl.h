#ifndef ACCESSACL_H
#define ACCESSACL_H

#include <cerrno>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <sys/xattr.h>

// A file's POSIX access ACL as the kernel keeps it in the attribute
// "system.posix_acl_access" (what setfacl writes): a version, then each
// entry's tag, permissions and id, in the kernel's order (owner, named
// users, owning group, named groups, mask, others).
struct AclEntry
{
    enum Tag : std::uint16_t
    {
        OWNER = 0x01, USER = 0x02, OWNING_GROUP = 0x04, GROUP = 0x08, MASK = 0x10, OTHERS = 0x20
    };

    Tag m_eTag;
    std::uint16_t m_uiPermissions;      // 4 read, 2 write, 1 execute
    std::uint32_t m_uiId = 0xFFFFFFFFu; // a named user's or group's
};

template <typename Entries>
std::string AccessAcl (const Entries& rkEntries)
{
    std::string kBytes;
    auto Append = [&kBytes] (std::uint32_t uiValue, int iBytes)
    {
        for (int i = 0; i < iBytes; i++)
            kBytes += (char)((uiValue >> (8 * i)) & 0xFF);
    };
    Append(2, 4);
    for (const AclEntry& rkEntry : rkEntries)
    {
        Append(rkEntry.m_eTag, 2);
        Append(rkEntry.m_uiPermissions, 2);
        Append(rkEntry.m_uiId, 4);
    }
    return kBytes;
}

inline std::string AccessAcl (std::initializer_list<AclEntry> kEntries)
{
    return AccessAcl<std::initializer_list<AclEntry>>(kEntries);
}

// A folder's ACL that lets the account uiUser put files in it, beside its
// owner and its group; the mask lets the group do as much.
inline std::string FolderAclNaming (std::uint32_t uiUser)
{
    return AccessAcl({ { AclEntry::OWNER, 7 }, { AclEntry::USER, 7, uiUser },
        { AclEntry::OWNING_GROUP, 7 }, { AclEntry::MASK, 7 }, { AclEntry::OTHERS, 5 } });
}

// A folder's default ACL by which its new files may be written by the
// account uiUser and their owner, and read by everyone.
inline std::string DefaultAclNaming (std::uint32_t uiUser)
{
    return AccessAcl({ { AclEntry::OWNER, 6 }, { AclEntry::USER, 6, uiUser },
        { AclEntry::OWNING_GROUP, 4 }, { AclEntry::MASK, 6 }, { AclEntry::OTHERS, 4 } });
}

inline const char* AccessAclName ()
{
    return "system.posix_acl_access";
}

// The file's access ACL, "" when it has none.
inline std::string ReadAccessAcl (const std::string& rkPath)
{
    char acBuffer[1024];
    ssize_t iSize = lgetxattr(rkPath.c_str(), AccessAclName(), acBuffer, sizeof(acBuffer));
    return iSize > 0 ? std::string(acBuffer, (std::size_t)iSize) : std::string();
}

// False, with errno, when the file system keeps no ACLs.
inline bool WriteAccessAcl (const std::string& rkPath, const std::string& rkAcl)
{
    return lsetxattr(rkPath.c_str(), AccessAclName(), rkAcl.data(), rkAcl.size(), 0) == 0;
}

#endif
