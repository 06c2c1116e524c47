#ifndef FILEBYTES_H
#define FILEBYTES_H

#include <cstdint>
#include <string>
#include <vector>

namespace Zyl
{

// Building the bytes of a binary file and writing them out.

void PutLittleEndian (std::vector<std::uint8_t>& rkBytes, std::uint32_t uiValue, int iSize);
void PutBigEndian (std::vector<std::uint8_t>& rkBytes, std::uint32_t uiValue, int iSize);
// The four characters of a chunk tag such as "RIFF".
void PutTag (std::vector<std::uint8_t>& rkBytes, const char* acTag);

// Throws std::runtime_error when the file cannot be written.
void WriteFile (const std::string& rkPath, const std::vector<std::uint8_t>& rkBytes);

}

#endif
