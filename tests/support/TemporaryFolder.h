/*
 * Creates a uniquely named folder under the system's temporary folder when constructed and removes
 * it, with everything in it, when destroyed; Write and Read take paths relative to that folder.
 */
#ifndef TEMPORARYFOLDER_H
#define TEMPORARYFOLDER_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A fresh folder for one test, removed with everything in it afterwards.
class TemporaryFolder
{
public:
    TemporaryFolder ()
    {
        std::string kTemplate = (std::filesystem::temp_directory_path()
            / "zyltest.XXXXXX").string();
        // mkdtemp replaces the six X's with a unique name and creates the folder with mode 0700.
        m_kPath = mkdtemp(kTemplate.data());
    }

    ~TemporaryFolder ()
    {
        std::error_code kIgnored;
        // The error_code form keeps the destructor from throwing if removal fails.
        std::filesystem::remove_all(m_kPath, kIgnored);
    }

    const std::filesystem::path& Path () const
    {
        return m_kPath;
    }

    std::filesystem::path Write (const std::string& rkName, const std::string& rkText) const
    {
        std::filesystem::path kFile = m_kPath / rkName;
        std::filesystem::create_directories(kFile.parent_path());
        std::ofstream(kFile, std::ios::binary) << rkText;
        return kFile;
    }

    std::string Read (const std::string& rkName) const
    {
        std::ifstream kFile(m_kPath / rkName, std::ios::binary);
        // A missing file gives an empty string.
        return std::string(std::istreambuf_iterator<char>(kFile),
            std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_kPath;
};

#endif
