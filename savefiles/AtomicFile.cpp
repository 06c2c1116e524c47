#include "AtomicFile.h"
#include "FileAccess.h"
#include "FileCalls.h"
#include "FileLock.h"
#include "SaveTemporary.h"
#include "ZylPath.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace Zyl
{

namespace
{

[[noreturn]] void Fail (const std::string& rkPath, const std::string& rkReason)
{
    throw std::runtime_error("Couldn't write " + rkPath + ": " + rkReason);
}

[[noreturn]] void Fail (const std::string& rkPath, int iError)
{
    Fail(rkPath, std::strerror(iError));
}

bool WriteAll (int iFile, const std::string& rkText)
{
    const char* acNext = rkText.data();
    std::size_t uiLeft = rkText.size();
    while (uiLeft > 0)
    {
        ssize_t iWritten = write(iFile, acNext, uiLeft);
        if (iWritten < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        acNext += iWritten;
        uiLeft -= (std::size_t)iWritten;
    }
    return true;
}

// Makes the rename itself lasting. A folder that cannot be opened for
// reading, or a file system that cannot flush folders (EINVAL), leaves it to
// the system.
void FlushFolder (const std::string& rkPath, const std::filesystem::path& rkFolder)
{
    int iFolder = open(rkFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (iFolder < 0)
        return;
    bool bFlushed = Path::Flush(iFolder);
    int iError = errno;
    close(iFolder);
    if (!bFlushed && iError != EINVAL)
        Fail(rkPath, iError);
}

// How long a save whose caller holds no lock of the file waits for
// another program to let go of it.
constexpr std::chrono::seconds gs_kLongestWait(5);

// The file's lock, taken for a save unless this program holds it already
// (a program that reads a file, changes it and replaces it holds it
// meanwhile), so that every temporary of the file is made under it; null
// where it was held.
std::unique_ptr<FileLock> LockForSave (const std::string& rkPath)
{
    if (FileLock::IsHeldHere(rkPath))
        return nullptr;
    auto pkLock = std::make_unique<FileLock>(rkPath);
    const auto kGiveUp = std::chrono::steady_clock::now() + gs_kLongestWait;
    while (!pkLock->TryTake())
    {
        if (std::chrono::steady_clock::now() > kGiveUp)
        {
            Fail(rkPath, "another program holds its lock file " + pkLock->GetPath()
                + " and has not let go of it for "
                + std::to_string(gs_kLongestWait.count()) + " seconds");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pkLock;
}

// How the flushed temporary takes the file's name: renamed over whatever
// has it, or given it only where nothing has it.
enum class Placing { REPLACE, CREATE };

// The text goes to a temporary beside the file, reaches the disk, and then
// takes the file's name. False when creating and something has the name.
bool WriteAndPlace (const std::string& rkPath, const std::string& rkText, Placing ePlacing)
{
    std::filesystem::path kFolder = FileCalls::FolderOf(rkPath);
    std::unique_ptr<FileLock> pkLock = LockForSave(rkPath);
    std::string kTemporary;
    int iFile = SaveTemporary::Create(rkPath, kTemporary);
    if (iFile < 0)
        Fail(rkPath, FileCalls::WhyNotMade(errno));
    std::string kWhyNot = ePlacing == Placing::CREATE ? FileAccess::ForNewFile(iFile, kFolder)
        : FileAccess::ForReplacement(iFile, rkPath);
    // The text reaches the disk before the file takes the name, so a power
    // cut never leaves the name on an empty file.
    bool bMoved = false;
    bool bWritten = kWhyNot.empty() && WriteAll(iFile, rkText) && Path::Flush(iFile);
    if (bWritten && ePlacing == Placing::REPLACE)
        bWritten = bMoved = std::rename(kTemporary.c_str(), rkPath.c_str()) == 0;
    else if (bWritten)
        bWritten = Path::PlaceNew(kTemporary, rkPath, bMoved);
    int iError = errno;
    if (!bMoved)
        unlink(kTemporary.c_str());
    // Closing lets go of the temporary's own lock only now, after the file
    // has its name.
    close(iFile);
    if (!bWritten && ePlacing == Placing::CREATE && iError == EEXIST)
        return false;
    if (!bWritten)
        Fail(rkPath, kWhyNot.empty() ? std::strerror(iError) : kWhyNot);
    FlushFolder(rkPath, kFolder);
    return true;
}

}

void AtomicFile::Replace (const std::string& rkPath, const std::string& rkText)
{
    WriteAndPlace(rkPath, rkText, Placing::REPLACE);
}

bool AtomicFile::CreateNew (const std::string& rkPath, const std::string& rkText)
{
    return WriteAndPlace(rkPath, rkText, Placing::CREATE);
}

std::string AtomicFile::WhyAccessCannotBeKept (const std::string& rkPath)
{
    if (FileAccess::KeepsAsItIs(rkPath))
        return std::string();
    std::unique_ptr<FileLock> pkLock = LockForSave(rkPath);
    std::string kTemporary;
    int iFile = SaveTemporary::Create(rkPath, kTemporary);
    if (iFile < 0)
        return FileCalls::WhyNotMade(errno);
    std::string kWhyNot = FileAccess::ForReplacement(iFile, rkPath);
    unlink(kTemporary.c_str());
    close(iFile);
    return kWhyNot;
}

}
