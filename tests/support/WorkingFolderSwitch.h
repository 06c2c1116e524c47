#ifndef WORKINGFOLDERSWITCH_H
#define WORKINGFOLDERSWITCH_H

#include <filesystem>
#include <system_error>

// Runs the scope in another working folder, for code that opens relative
// paths.
class WorkingFolderSwitch
{
public:
    explicit WorkingFolderSwitch (const std::filesystem::path& rkFolder)
        : m_kOld(std::filesystem::current_path())
    {
        std::filesystem::current_path(rkFolder);
    }

    ~WorkingFolderSwitch ()
    {
        std::error_code kIgnored;
        std::filesystem::current_path(m_kOld, kIgnored);
    }

    WorkingFolderSwitch (const WorkingFolderSwitch&) = delete;
    WorkingFolderSwitch& operator= (const WorkingFolderSwitch&) = delete;

private:
    std::filesystem::path m_kOld;
};

#endif
