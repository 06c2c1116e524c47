#ifndef PROCESSSTARTER_H
#define PROCESSSTARTER_H

#include <string>
#include <vector>

namespace Zyl
{

// Starts another program with an argument vector (never through a shell, so
// no argument can change what runs) and does not wait for it. Tests install
// a fake with Set().
class ProcessStarter
{
public:
    virtual ~ProcessStarter () = default;
    // False when the program could not be started.
    virtual bool Start (const std::string& rkProgram, const std::vector<std::string>& rkArguments) = 0;

    static ProcessStarter& Get ();
    static void Set (ProcessStarter* pkStarter);
};

// The default: posix_spawn in the current working folder.
class SpawnProcessStarter : public ProcessStarter
{
public:
    bool Start (const std::string& rkProgram, const std::vector<std::string>& rkArguments) override;
};

}

#endif
