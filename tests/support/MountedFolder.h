#ifndef MOUNTEDFOLDER_H
#define MOUNTEDFOLDER_H

#include "TemporaryFolder.h"

#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// A folder on a file system of its own, mounted for one test where the
// machine lets a test mount it (as root, with /dev/fuse and the programs
// that the install script installs): a FUSE passthrough of an ordinary
// folder that gives each name its own node (bindfs), an exFAT drive image
// on a loop device (exfat-fuse), an ext4 drive image on a loop device (with
// POSIX ACLs, each file's in one block of 4 KB), or a file system in memory
// that keeps owners and modes but no ACLs (ramfs). Unmounted, and the drive
// taken away, at the end of its scope.
class MountedFolder
{
public:
    enum Kind { BINDFS, EXFAT, EXT4, RAMFS };

    explicit MountedFolder (Kind eKind)
    {
        m_kMount = m_kWork.Path() / "mount";
        std::filesystem::create_directory(m_kMount);
        if (geteuid() != 0)
            m_kWhyNot = "only root may mount a file system for a test";
        else if ((eKind == BINDFS || eKind == EXFAT) && access("/dev/fuse", R_OK | W_OK) != 0)
            m_kWhyNot = "the machine has no /dev/fuse";
        else if (eKind == BINDFS)
            MountBindfs();
        else if (eKind == EXFAT)
            MountExfat();
        else if (eKind == EXT4)
            MountExt4();
        else
            Mount({ "mount", "-t", "ramfs", "ramfs", m_kMount.string() });
    }

    ~MountedFolder ()
    {
        if (m_bMounted)
            Run({ "umount", m_kMount.string() });
        if (!m_kDevice.empty())
            Run({ "losetup", "--detach", m_kDevice });
    }

    MountedFolder (const MountedFolder&) = delete;
    MountedFolder& operator= (const MountedFolder&) = delete;

    // Empty once mounted; otherwise why the test cannot run.
    const std::string& WhyNot () const
    {
        return m_kWhyNot;
    }

    const std::filesystem::path& Path () const
    {
        return m_kMount;
    }

private:
    void MountBindfs ()
    {
        std::filesystem::path kSource = m_kWork.Path() / "source";
        std::filesystem::create_directory(kSource);
        Mount({ "bindfs", kSource.string(), m_kMount.string() });
    }

    void MountExfat ()
    {
        if (MakeDrive({ "mkfs.exfat" }))
            Mount({ "mount.exfat-fuse", m_kDevice, m_kMount.string() });
    }

    void MountExt4 ()
    {
        if (MakeDrive({ "mkfs.ext4", "-q", "-b", "4096" }))
            Mount({ "mount", "-t", "ext4", m_kDevice, m_kMount.string() });
    }

    // A drive image of 16 MB made by the command (the image's path added),
    // on a loop device (m_kDevice).
    bool MakeDrive (std::vector<std::string> kMake)
    {
        std::filesystem::path kImage = m_kWork.Path() / "drive.img";
        std::ofstream(kImage).close();
        std::filesystem::resize_file(kImage, 16 << 20);
        kMake.push_back(kImage.string());
        if (!Try(kMake) || !Try({ "losetup", "--find", "--show", kImage.string() }, &m_kDevice))
            return false;
        m_kDevice.erase(m_kDevice.find_last_not_of('\n') + 1);
        return true;
    }

    void Mount (const std::vector<std::string>& rkCommand)
    {
        m_bMounted = Try(rkCommand);
    }

    // Runs the command, its output kept in *pkOutput or dropped; false
    // with the reason in m_kWhyNot when it fails.
    bool Try (const std::vector<std::string>& rkCommand, std::string* pkOutput = nullptr)
    {
        if (Run(rkCommand, pkOutput))
            return true;
        m_kWhyNot = "\"" + rkCommand[0] + "\" failed (is it installed?)";
        return false;
    }

    static bool Run (const std::vector<std::string>& rkCommand,
        std::string* pkOutput = nullptr)
    {
        std::vector<char*> kArguments;
        for (const std::string& rkArgument : rkCommand)
            kArguments.push_back(const_cast<char*>(rkArgument.c_str()));
        kArguments.push_back(nullptr);
        int aiOutput[2];
        if (pipe2(aiOutput, O_CLOEXEC) != 0)
            return false;
        posix_spawn_file_actions_t kActions;
        posix_spawn_file_actions_init(&kActions);
        posix_spawn_file_actions_adddup2(&kActions, aiOutput[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&kActions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t iChild;
        bool bStarted = posix_spawnp(&iChild, kArguments[0], &kActions, nullptr,
            kArguments.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&kActions);
        close(aiOutput[1]);
        std::string kOutput;
        char acBuffer[256];
        for (ssize_t iRead; bStarted && (iRead = read(aiOutput[0], acBuffer, sizeof(acBuffer))) > 0;)
            kOutput.append(acBuffer, (std::size_t)iRead);
        close(aiOutput[0]);
        int iStatus = -1;
        if (bStarted)
            waitpid(iChild, &iStatus, 0);
        if (pkOutput)
            *pkOutput = kOutput;
        return bStarted && WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0;
    }

    TemporaryFolder m_kWork;
    std::filesystem::path m_kMount;
    std::string m_kDevice;
    std::string m_kWhyNot;
    bool m_bMounted = false;
};

#endif
