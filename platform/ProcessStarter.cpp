/*
 * Starts a program through posix_spawn with the program path itself as argv[0], or through a
 * starter installed with Set instead; while nothing is installed, Get falls back to one static
 * spawn starter.
 */
#include "ProcessStarter.h"
#include <spawn.h>
#include <sys/types.h>

extern char** environ;

namespace Zyl
{

namespace
{

ProcessStarter* gs_pkInstalled = nullptr;

}

ProcessStarter& ProcessStarter::Get ()
{
    static SpawnProcessStarter s_kDefault;
    return gs_pkInstalled ? *gs_pkInstalled : s_kDefault;
}

void ProcessStarter::Set (ProcessStarter* pkStarter)
{
    gs_pkInstalled = pkStarter;
}

bool SpawnProcessStarter::Start (const std::string& rkProgram,
    const std::vector<std::string>& rkArguments)
{
    std::vector<char*> kArgv;
    kArgv.push_back(const_cast<char*>(rkProgram.c_str()));
    for (const std::string& rkArgument : rkArguments)
        kArgv.push_back(const_cast<char*>(rkArgument.c_str()));
    // posix_spawn needs a null-terminated argv; the pointers borrow the strings' buffers, which
    // outlive the call.
    kArgv.push_back(nullptr);
    pid_t iChild = 0;
    return posix_spawn(&iChild, rkProgram.c_str(), nullptr, nullptr, kArgv.data(), environ) == 0;
}

}
