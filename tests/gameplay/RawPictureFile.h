#ifndef RAWPICTUREFILE_H
#define RAWPICTUREFILE_H

#include "WorkingFolderSwitch.h"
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

#endif
