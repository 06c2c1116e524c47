#ifndef RAWPICTUREFILE_H
#define RAWPICTUREFILE_H

#include <filesystem>
#include <fstream>
#include <string>

// Writes a raw image file (".tvi") with the given pixel bytes, making its
// folders.
inline void WriteRawPicture (const std::filesystem::path& rkFile, int iType, int iWidth,
    int iHeight, const std::string& rkPixels)
{
    std::filesystem::create_directories(rkFile.parent_path());
    std::ofstream(rkFile, std::ios::binary) << "Torva3D Image File#" << iType << "#"
        << iWidth << "#" << iHeight << "#" << rkPixels;
}

// Runs the scope in another working folder, for code that opens the game's
// relative paths.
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
