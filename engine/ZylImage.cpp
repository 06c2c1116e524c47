#include "ZylImage.h"
#include "ZylController.h"
#include "ZylFactoryMap.h"
#include "ZylFileExists.h"
#include "ZylImageCache.h"
#include "ZylLockedTemporary.h"
#include "ZylPath.h"
#include "ZylPowerOfTwo.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(Image, Object)
ZYL_IMPLEMENT_FACTORY(Image)

namespace
{

const char* const gs_acNotPowerOfTwoFile = "ImageNotPowerOfTwo.txt";
const char* const gs_acLoadFailedFile = "ImageLoadFailed.txt";
// The names the failure log takes come from streams, outside input: the log
// stops growing at this size, and a name is cut after this many characters.
constexpr long gs_lMaxLoadFailedBytes = 64 * 1024;
constexpr std::size_t gs_uiMaxLoggedName = 1024;
const char* const gs_aacTypeLine[] =
{
    "type = RGBA4444", "type = RGB888", "type = RGBA5551", "type = RGBA8888"
};

// The header is read the way scanf reads "Torva3D Image File#%d#%d#%d#", but
// numbers that do not fit an int fail instead of overflowing.
bool IsWhiteSpace (int iChar)
{
    return iChar == ' ' || iChar == '\t' || iChar == '\n' || iChar == '\v' || iChar == '\f'
        || iChar == '\r';
}

bool IsDigit (int iChar)
{
    return iChar >= '0' && iChar <= '9';
}

void SkipWhiteSpace (FILE* pkFile)
{
    int iChar = std::getc(pkFile);
    while (IsWhiteSpace(iChar))
        iChar = std::getc(pkFile);
    if (iChar != EOF)
        std::ungetc(iChar, pkFile);
}

// A blank in the literal matches any run of white space, none included;
// every other character must match itself. A mismatching character is left
// unread.
bool MatchLiteral (FILE* pkFile, const char* acLiteral)
{
    for (const char* pcAt = acLiteral; *pcAt; pcAt++)
    {
        if (*pcAt == ' ')
        {
            SkipWhiteSpace(pkFile);
            continue;
        }
        int iChar = std::getc(pkFile);
        if (iChar != (unsigned char)*pcAt)
        {
            if (iChar != EOF)
                std::ungetc(iChar, pkFile);
            return false;
        }
    }
    return true;
}

// White space, an optional sign and at least one digit.
bool ReadInt (FILE* pkFile, int& riValue)
{
    SkipWhiteSpace(pkFile);
    int iChar = std::getc(pkFile);
    bool bNegative = (iChar == '-');
    if (iChar == '-' || iChar == '+')
        iChar = std::getc(pkFile);
    if (!IsDigit(iChar))
    {
        if (iChar != EOF)
            std::ungetc(iChar, pkFile);
        return false;
    }
    // Stops growing once past the int range, so it cannot overflow itself.
    long long lValue = 0;
    for (; IsDigit(iChar); iChar = std::getc(pkFile))
    {
        if (lValue <= (long long)INT_MAX)
            lValue = 10 * lValue + (iChar - '0');
    }
    if (iChar != EOF)
        std::ungetc(iChar, pkFile);
    if (bNegative)
        lValue = -lValue;
    if (lValue < (long long)INT_MIN || lValue > (long long)INT_MAX)
        return false;
    riValue = (int)lValue;
    return true;
}

// The final '#' is taken when it is there; its absence goes unnoticed, as
// it does for scanf.
bool ReadRawHeader (FILE* pkFile, int& riType, int& riWidth, int& riHeight)
{
    bool bRead = MatchLiteral(pkFile, "Torva3D Image File#") && ReadInt(pkFile, riType)
        && MatchLiteral(pkFile, "#") && ReadInt(pkFile, riWidth)
        && MatchLiteral(pkFile, "#") && ReadInt(pkFile, riHeight);
    if (bRead)
        MatchLiteral(pkFile, "#");
    return bRead;
}

// Bytes from the read position to the end of the file, or -1.
long long BytesLeft (FILE* pkFile)
{
    long lHere = std::ftell(pkFile);
    if (lHere < 0 || std::fseek(pkFile, 0, SEEK_END) != 0)
        return -1;
    long lEnd = std::ftell(pkFile);
    if (lEnd < 0 || std::fseek(pkFile, lHere, SEEK_SET) != 0)
        return -1;
    return (long long)lEnd - (long long)lHere;
}

bool IsRawSize (int iType, int iWidth, int iHeight)
{
    return Image::GetBytesPerPixel(iType) > 0 && iWidth > 0 && iHeight > 0
        && iWidth <= Image::MAX_DIMENSION && iHeight <= Image::MAX_DIMENSION;
}

// The header of an open raw file, checked as a load takes it: the number of
// pixel bytes, which the file holds after it, or -1.
long long ReadCheckedHeader (FILE* pkFile, int& riType, int& riWidth, int& riHeight)
{
    if (!ReadRawHeader(pkFile, riType, riWidth, riHeight)
        || !IsRawSize(riType, riWidth, riHeight))
    {
        return -1;
    }
    long long lBytes = (long long)riWidth * riHeight * Image::GetBytesPerPixel(riType);
    return BytesLeft(pkFile) >= lBytes ? lBytes : -1;
}

// The pixels of an open raw file, or null.
unsigned char* ReadRawPixels (FILE* pkFile, int& riType, int& riWidth, int& riHeight)
{
    long long lBytes = ReadCheckedHeader(pkFile, riType, riWidth, riHeight);
    if (lBytes < 0)
        return nullptr;
    std::unique_ptr<unsigned char[]> aucData(new unsigned char[(size_t)lBytes]);
    if (std::fread(aucData.get(), 1, (size_t)lBytes, pkFile) != (size_t)lBytes)
        return nullptr;
    return aucData.release();
}

// Whether the next bytes of an open file are these; read a piece at a time,
// so that no copy of a large image is made, in pieces large enough that the
// calls cost little beside the reading.
bool ReadsAs (FILE* pkFile, const unsigned char* aucBytes, size_t uiBytes)
{
    const size_t uiMaxPiece = 256 * 1024;
    std::unique_ptr<unsigned char[]> aucPiece(new unsigned char[std::min(uiBytes, uiMaxPiece)]);
    while (uiBytes > 0)
    {
        size_t uiPiece = std::min(uiBytes, uiMaxPiece);
        if (std::fread(aucPiece.get(), 1, uiPiece, pkFile) != uiPiece
            || std::memcmp(aucPiece.get(), aucBytes, uiPiece) != 0)
        {
            return false;
        }
        aucBytes += uiPiece;
        uiBytes -= uiPiece;
    }
    return true;
}

constexpr unsigned long long gs_ulPrime1 = 0x9E3779B185EBCA87ull;
constexpr unsigned long long gs_ulPrime2 = 0xC2B2AE3D27D4EB4Full;

unsigned long long Rotated (unsigned long long ulValue, int iBits)
{
    return (ulValue << iBits) | (ulValue >> (64 - iBits));
}

// The rotation carries the bits of the word that the multiplications moved
// up back down, so that each bit reaches the whole lane.
unsigned long long Mixed (unsigned long long ulLane, unsigned long long ulWord)
{
    return Rotated(ulLane + ulWord * gs_ulPrime2, 31) * gs_ulPrime1;
}

unsigned long long WordAt (const unsigned char* aucAt)
{
    unsigned long long ulWord;
    std::memcpy(&ulWord, aucAt, sizeof(ulWord));
    return ulWord;
}

// A 64-bit hash of several GB a second: eight lanes of 8-byte words, whose
// multiplications overlap, then the lanes, the rest and the length mixed
// into one value whose every bit depends on every input bit.
unsigned long long HashBytes (unsigned long long ulSeed, const void* pvBytes, size_t uiBytes)
{
    const int iLanes = 8;
    const unsigned char* aucAt = static_cast<const unsigned char*>(pvBytes);
    size_t uiLeft = uiBytes;
    unsigned long long aulLane[iLanes];
    for (int i = 0; i < iLanes; i++)
        aulLane[i] = ulSeed + (unsigned long long)i * gs_ulPrime1;
    for (; uiLeft >= 8 * iLanes; uiLeft -= 8 * iLanes, aucAt += 8 * iLanes)
    {
        for (int i = 0; i < iLanes; i++)
            aulLane[i] = Mixed(aulLane[i], WordAt(aucAt + 8 * i));
    }
    unsigned long long ulHash = uiBytes;
    for (unsigned long long ulLane : aulLane)
        ulHash = Mixed(ulHash, ulLane);
    for (; uiLeft >= 8; uiLeft -= 8, aucAt += 8)
        ulHash = Mixed(ulHash, WordAt(aucAt));
    for (; uiLeft > 0; uiLeft--, aucAt++)
        ulHash = Mixed(ulHash, *aucAt);
    ulHash = (ulHash ^ (ulHash >> 33)) * gs_ulPrime2;
    ulHash = (ulHash ^ (ulHash >> 29)) * gs_ulPrime1;
    return ulHash ^ (ulHash >> 32);
}

// A file's time is kept to a tick of the system's clock, and on some file
// systems to a second or two (FAT: two): a change within that time of a
// stamp may leave the file's time as the stamp has it. A time older than
// this before the stamp was taken changes with any later change.
constexpr long long gs_lTimeMargin = 2000000000;

long long Nanoseconds (const struct timespec& rkTime)
{
    return (long long)rkTime.tv_sec * 1000000000 + rkTime.tv_nsec;
}

std::string EngineName (unsigned int uiObjectID)
{
    return "image" + std::to_string(uiObjectID) + ".tvi";
}

// So that the new name outlasts a power cut as the file's bytes do; where
// the folder cannot be flushed, that is left to the system.
void FlushFolder (const std::filesystem::path& rkFolder)
{
    int iFolder = open(rkFolder.empty() ? "." : rkFolder.c_str(),
        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (iFolder < 0)
        return;
    Path::Flush(iFolder);
    close(iFolder);
}

void ReportNotPowerOfTwo (int iWidth, int iHeight)
{
    FILE* pkFile = Path::Open(gs_acNotPowerOfTwoFile, "w");
    if (!pkFile)
        return;
    std::fputs("An image dimension is not power of two.", pkFile);
    std::fprintf(pkFile, "  Width = %d  Height = %d\n", iWidth, iHeight);
    std::fclose(pkFile);
}

// The name on one line of printable ASCII: every other byte (line ends,
// control characters, bytes above 126) is written as \xHH, and a long name
// ends in "..." after its first gs_uiMaxLoggedName characters.
std::string LoggedName (const char* acName)
{
    std::string kText;
    for (const char* pcAt = acName; *pcAt; pcAt++)
    {
        if (kText.size() >= gs_uiMaxLoggedName)
        {
            kText += "...";
            break;
        }
        unsigned char ucByte = (unsigned char)*pcAt;
        if (ucByte >= 0x20 && ucByte < 0x7f)
        {
            kText += (char)ucByte;
            continue;
        }
        char acEscape[8];
        std::snprintf(acEscape, sizeof(acEscape), "\\x%02X", (unsigned)ucByte);
        kText += acEscape;
    }
    return kText;
}

void LogLoadFailure (const char* acName)
{
    bool bExists = FileExists(gs_acLoadFailedFile);
    FILE* pkFile = Path::Open(gs_acLoadFailedFile, bExists ? "a" : "w");
    if (!pkFile)
        return;
    if (std::fseek(pkFile, 0, SEEK_END) != 0 || std::ftell(pkFile) >= gs_lMaxLoadFailedBytes)
    {
        std::fclose(pkFile);
        return;
    }
    if (!bExists)
    {
        std::fputs("Image loading failed.  A likely problem ", pkFile);
        std::fputs("is that the image name is only a\n", pkFile);
        std::fputs("partial pathname and the application has ", pkFile);
        std::fputs("changed the working directory.\n", pkFile);
        std::fputs("Failed loads:\n\n", pkFile);
    }
    std::fprintf(pkFile, "%s\n", LoggedName(acName).c_str());
    std::fclose(pkFile);
}

// Names in a stream are outside input: only relative paths that stay below
// the working folder are opened.
bool IsSafeStreamPath (const char* acPath)
{
    if (!acPath[0] || acPath[0] == '/' || acPath[0] == '\\')
        return false;
    const char* pcPart = acPath;
    for (;;)
    {
        size_t uiLength = std::strcspn(pcPart, "/\\");
        if (uiLength == 2 && pcPart[0] == '.' && pcPart[1] == '.')
            return false;
        if (!pcPart[uiLength])
            return true;
        pcPart += uiLength + 1;
    }
}

}

Image::Image (ImageType eType, int iWidth, int iHeight, unsigned char* aucData,
    const char* acName, bool)
    : m_eType(eType), m_iWidth(iWidth), m_iHeight(iHeight), m_iQuantity(iWidth * iHeight),
      m_aucData(aucData), m_bEngineNamed(!acName), m_bFromFile(false), m_bStamped(false),
      m_kStamp(), m_ulStampedPixels(0)
{
    Rename(acName ? acName : EngineName(m_uiObjectID).c_str());
}

Image::Image ()
    : m_eType(NONE), m_iWidth(0), m_iHeight(0), m_iQuantity(0), m_aucData(nullptr),
      m_bEngineNamed(false), m_bFromFile(false), m_bStamped(false), m_kStamp(),
      m_ulStampedPixels(0)
{
}

Image::~Image ()
{
    ImageCache::Forget(this);
    delete[] m_aucData;
}

void Image::SetName (const char* acName)
{
    if (acName == GetName())
        return;
    m_bEngineNamed = false;
    Rename(acName);
}

void Image::Rename (const char* acName)
{
    if (acName == GetName())
        return;
    // By identity, not by the old name: an image whose name was already
    // taken in the cache must not take the other image's entry out.
    ImageCache::Forget(this);
    m_bFromFile = false;
    m_bStamped = false;
    Object::SetName(acName);
    // The copy, since the argument may have pointed into the old name.
    if (GetName())
        AddToCache(GetName(), this);
}

int Image::GetBytesPerPixel (int iType)
{
    static const int s_aiBytes[] = { 2, 3, 2, 4 };
    return iType >= RGBA4444 && iType <= RGBA8888 ? s_aiBytes[iType] : 0;
}

bool Image::IsNamed () const
{
    // A name that is empty as a text (a stream can give one that starts
    // with a zero byte) is saved as no name, so it is read as none.
    return GetName() && GetName()[0];
}

int Image::GetPixelBytes () const
{
    return HasPixels() ? BytesPerPixel() * m_iQuantity : 0;
}

bool Image::FitsRawFile () const
{
    return HasPixels() && IsRawSize(m_eType, m_iWidth, m_iHeight);
}

bool Image::AddToCache (const char* acName, Image* pkImage)
{
    return ImageCache::Insert(acName, pkImage);
}

Image* Image::FindCached (const char* acName)
{
    return ImageCache::Find(acName);
}

bool Image::RemoveFromCache (const char* acName)
{
    return ImageCache::Remove(acName);
}

Image* Image::LoadRaw (const char* acPath, bool bCheckPowerOfTwo)
{
    if (!acPath)
        return nullptr;
    if (Image* pkCached = FindCached(acPath))
        return pkCached;
    return ReadRaw(acPath, bCheckPowerOfTwo);
}

Image* Image::ReadRaw (const char* acPath, bool bCheckPowerOfTwo)
{
    FILE* pkFile = Path::Open(acPath, "rb");
    if (!pkFile)
        return nullptr;
    int iType = 0, iWidth = 0, iHeight = 0;
    unsigned char* aucData = ReadRawPixels(pkFile, iType, iWidth, iHeight);
    std::fclose(pkFile);
    if (!aucData)
        return nullptr;

    if (bCheckPowerOfTwo && (!IsPowerOfTwo(iWidth) || !IsPowerOfTwo(iHeight)))
        ReportNotPowerOfTwo(iWidth, iHeight);
    Image* pkImage = new Image((ImageType)iType, iWidth, iHeight, aucData, acPath,
        bCheckPowerOfTwo);
    pkImage->m_bFromFile = true;
    return pkImage;
}

bool Image::FileStamp::Take (FILE* pkFile, const char* acName)
{
    bShowsChanges = false;
    // The time before the look: a change after the look gets a later one.
    struct timespec kNow;
    struct stat kStatus;
    if (clock_gettime(CLOCK_REALTIME, &kNow) != 0
        || (pkFile ? fstat(fileno(pkFile), &kStatus)
            : stat(Path::ToNative(acName).c_str(), &kStatus)) != 0)
    {
        return false;
    }
    ulDevice = (unsigned long long)kStatus.st_dev;
    ulInode = (unsigned long long)kStatus.st_ino;
    lSize = (long long)kStatus.st_size;
    lModified = Nanoseconds(kStatus.st_mtim);
    bShowsChanges = lModified < Nanoseconds(kNow) - gs_lTimeMargin;
    return true;
}

bool Image::FileStamp::operator== (const FileStamp& rkOther) const
{
    return ulDevice == rkOther.ulDevice && ulInode == rkOther.ulInode
        && lSize == rkOther.lSize && lModified == rkOther.lModified;
}

unsigned long long Image::PixelHash () const
{
    int aiSizes[3] = { (int)m_eType, m_iWidth, m_iHeight };
    return HashBytes(HashBytes(0, aiSizes, sizeof(aiSizes)), m_aucData,
        (size_t)GetPixelBytes());
}

bool Image::StandsForFile (const char* acName)
{
    if (!m_bFromFile || std::strcmp(GetName(), acName) != 0)
        return false;
    FileStamp kNow = {};
    if (m_bStamped && kNow.Take(nullptr, acName) && kNow == m_kStamp
        && PixelHash() == m_ulStampedPixels)
    {
        return true;
    }
    // Where the file's later changes will show in its stamp, the next look
    // needs only that and the pixels.
    if (MatchFile(acName, &kNow) != FILE_OWN_PIXELS)
        return false;
    m_bStamped = kNow.bShowsChanges;
    m_kStamp = kNow;
    m_ulStampedPixels = m_bStamped ? PixelHash() : 0;
    return true;
}

bool Image::SaveRaw (const char* acPath) const
{
    if (!acPath)
        return false;
    FILE* pkFile = Path::Open(acPath, "wb");
    if (!pkFile)
        return false;
    bool bWritten = WriteRaw(pkFile);
    bWritten = (std::fclose(pkFile) == 0) && bWritten;
    // Only a partial regular file is removed, never a device the path names.
    if (!bWritten && FileExists(acPath))
        std::remove(Path::ToNative(acPath).c_str());
    return bWritten;
}

bool Image::WriteRaw (FILE* pkFile) const
{
    char acHeader[64];
    int iLength = std::snprintf(acHeader, sizeof(acHeader), "Torva3D Image File#%d#%d#%d#",
        (int)m_eType, m_iWidth, m_iHeight);
    bool bWritten = std::fwrite(acHeader, 1, (size_t)iLength, pkFile) == (size_t)iLength;
    size_t uiPixelBytes = (size_t)GetPixelBytes();
    if (bWritten && uiPixelBytes > 0)
        bWritten = std::fwrite(m_aucData, 1, uiPixelBytes, pkFile) == uiPixelBytes;
    return bWritten;
}

Image::FileMatch Image::MatchFile (const char* acName, FileStamp* pkStamp) const
{
    FILE* pkFile = Path::Open(acName, "rb");
    if (!pkFile)
        return FILE_NOT_IMAGE;
    if (pkStamp)
        pkStamp->Take(pkFile, nullptr);
    int iType = 0, iWidth = 0, iHeight = 0;
    long long lBytes = ReadCheckedHeader(pkFile, iType, iWidth, iHeight);
    FileMatch eMatch = FILE_NOT_IMAGE;
    if (lBytes >= 0)
    {
        bool bOwn = HasPixels() && iType == m_eType && iWidth == m_iWidth
            && iHeight == m_iHeight && lBytes == GetPixelBytes()
            && ReadsAs(pkFile, m_aucData, (size_t)lBytes);
        eMatch = bOwn ? FILE_OWN_PIXELS : FILE_OTHER_PIXELS;
    }
    std::fclose(pkFile);
    return eMatch;
}

Image::FileMade Image::MakeFile (Stream& rkStream, const char* acName) const
{
    // The bytes go to a file of their own and reach the disk before they
    // take the name, so that no one meets the name on a part of them, even
    // after a power cut; and the name is taken only where nothing has it,
    // so that two programs saving at once never write over each other.
    std::string kPath = Path::ToNative(acName);
    if (rkStream.IsFirstFileIn(std::filesystem::path(kPath).parent_path().string()))
        LockedTemporary::ClearAbandoned(kPath);
    std::string kWritten;
    int iFile = LockedTemporary::Create(kPath, kWritten);
    if (iFile < 0)
        return MADE_FAILED;
    // The bytes go through a second descriptor of the same open file, so
    // that the lock stays until the temporary's name is gone.
    int iWriting = fcntl(iFile, F_DUPFD_CLOEXEC, 0);
    FILE* pkFile = iWriting >= 0 ? fdopen(iWriting, "wb") : nullptr;
    bool bWritten = pkFile && WriteRaw(pkFile) && std::fflush(pkFile) == 0
        && Path::Flush(iFile);
    if (pkFile)
        bWritten = (std::fclose(pkFile) == 0) && bWritten;
    else if (iWriting >= 0)
        close(iWriting);
    bool bMoved = false;
    bool bPlaced = bWritten && Path::PlaceNew(kWritten, kPath, bMoved);
    int iError = errno;
    if (!bMoved)
        unlink(kWritten.c_str());
    close(iFile);
    if (bPlaced)
    {
        FlushFolder(std::filesystem::path(kPath).parent_path());
        return MADE_WRITTEN;
    }
    return bWritten && iError == EEXIST ? MADE_TAKEN : MADE_FAILED;
}

bool Image::ReadsFile (const char* acName)
{
    return IsSafeStreamPath(acName) && FileExists(acName);
}

bool Image::CheckFile (Stream& rkStream, FileMatch eMatch) const
{
    const char* acFault = nullptr;
    if (eMatch == FILE_NOT_IMAGE)
        acFault = "image file that does not load";
    else if (eMatch == FILE_OTHER_PIXELS)
        acFault = "image file that holds other pixels";
    else if (eMatch == FILE_NOT_READ && HasPixels())
        acFault = "image name that a load does not read";
    if (acFault)
        rkStream.SetRecordError(acFault);
    return !acFault;
}

void Image::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Object::StreamLoad(rkStream, pkLink);
    if (rkStream.HasError())
        return;
    if (IsNamed())
        LoadNamed(rkStream, pkLink);
    else
        LoadPixels(rkStream);
}

void Image::LoadNamed (Stream& rkStream, LinkRecord* pkLink)
{
    // The pixels are in the file the name gives. A missing file is logged
    // and leaves this image empty.
    if (!ReadsFile(GetName()))
    {
        LogLoadFailure(GetName());
        return;
    }
    // The file's image stands for the record, whose pixels are thus its
    // own: the cached one only where it holds what the file holds.
    Image* pkCached = FindCached(GetName());
    m_spkStandIn = pkCached && pkCached->StandsForFile(GetName()) ? pkCached
        : ReadRaw(GetName(), true);
    if (CheckFile(rkStream, m_spkStandIn ? FILE_OWN_PIXELS : FILE_NOT_IMAGE))
        pkLink->SetObject(m_spkStandIn);
}

void Image::LoadPixels (Stream& rkStream)
{
    ImageType eType = NONE;
    int iWidth = 0, iHeight = 0, iQuantity = 0, iHasData = 0;
    rkStream.ReadEnum(eType, RGBA4444, NONE);
    rkStream.Read(iWidth);
    rkStream.Read(iHeight);
    rkStream.Read(iQuantity);
    rkStream.Read(iHasData);
    if (rkStream.HasError() || !CheckSizes(rkStream, eType, iWidth, iHeight, iQuantity,
        iHasData != 0))
    {
        return;
    }
    if (iHasData != 0)
    {
        m_aucData = rkStream.ReadNewArray<unsigned char>(GetBytesPerPixel(eType) * iQuantity);
        if (!m_aucData)
            return;
    }
    m_eType = eType;
    m_iWidth = iWidth;
    m_iHeight = iHeight;
    m_iQuantity = iQuantity;
}

bool Image::CheckSizes (Stream& rkStream, ImageType eType, int iWidth, int iHeight,
    int iQuantity, bool bHasData)
{
    bool bSizes = iWidth >= 0 && iHeight >= 0 && iWidth <= MAX_DIMENSION
        && iHeight <= MAX_DIMENSION && (long long)iWidth * iHeight == (long long)iQuantity;
    bool bEmpty = (eType == NONE);
    if (!bSizes || (bEmpty && iQuantity != 0) || (bHasData && iQuantity == 0))
    {
        rkStream.SetRecordError("image record with impossible sizes");
        return false;
    }
    return true;
}

void Image::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    // An image that stands in for a record (LoadNamed) may be one the
    // program already uses; controllers it has stay as they are, and a
    // controller of the record that then misses from its list fails the
    // stream's controller check.
    Controller* pkFirst = rkStream.ResolveLink<Controller>(pkLink);
    if (!m_spkFirstController)
        rkStream.DeferFirstController(this, pkFirst);
}

bool Image::StreamRegister (Stream& rkStream) const
{
    if (!Object::StreamRegister(rkStream))
        return false;
    // The name is settled before the stream sizes the records. An image is
    // never made const (images are made with new and shared), and the
    // engine's own name is the engine's to change.
    if (m_bEngineNamed && FitsRawFile())
        const_cast<Image*>(this)->TakeFileName(rkStream);
    return true;
}

void Image::TakeFileName (Stream& rkStream)
{
    // Its own file again, else the one of its first name, else one named
    // after its pixels, which no other pixels claim but by a collision of
    // the hash or a file put there on purpose.
    if (MayTakeFileName(rkStream, GetName()))
        return;
    std::string kFirst = EngineName(m_uiObjectID);
    if (kFirst != GetName() && MayTakeFileName(rkStream, kFirst.c_str()))
    {
        Rename(kFirst.c_str());
        return;
    }
    char acHash[20];
    std::snprintf(acHash, sizeof(acHash), "-%016llx", PixelHash());
    std::string kOwn = "image" + std::to_string(m_uiObjectID) + acHash + ".tvi";
    if (kOwn != GetName() && MayTakeFileName(rkStream, kOwn.c_str()))
        Rename(kOwn.c_str());
}

bool Image::MayTakeFileName (Stream& rkStream, const char* acName) const
{
    FileMade eMade = FileExists(acName) ? MADE_TAKEN : MakeFile(rkStream, acName);
    // A file that could not be written is the save's to report.
    if (eMade != MADE_TAKEN)
        return true;
    return FileExists(acName) && MatchFile(acName) == FILE_OWN_PIXELS;
}

void Image::StreamSave (Stream& rkStream) const
{
    Object::StreamSave(rkStream);
    if (IsNamed())
    {
        SaveNamed(rkStream);
        return;
    }
    rkStream.WriteEnum(m_eType, RGBA4444, NONE);
    CheckSizes(rkStream, m_eType, m_iWidth, m_iHeight, m_iQuantity, HasPixels());
    rkStream.Write(m_iWidth);
    rkStream.Write(m_iHeight);
    rkStream.Write(m_iQuantity);
    rkStream.Write(HasPixels() ? 1 : 0);
    if (HasPixels())
        rkStream.Write(GetPixelBytes(), m_aucData);
}

void Image::SaveNamed (Stream& rkStream) const
{
    // The pixels go to the file the name gives, where no file has it yet.
    const char* acName = GetName();
    bool bWrites = HasPixels() && IsSafeStreamPath(acName) && !FileExists(acName);
    if (bWrites && FitsRawFile())
    {
        // Another program may make the file meanwhile, which is then
        // checked as any other; anything else with the name (a folder)
        // leaves no place for it.
        FileMade eMade = MakeFile(rkStream, acName);
        if (eMade == MADE_FAILED || (eMade == MADE_TAKEN && !FileExists(acName)))
        {
            rkStream.SetError("image file that could not be written");
            return;
        }
    }
    FileMatch eMatch = FILE_NOT_READ;
    if (ReadsFile(acName))
        eMatch = MatchFile(acName);
    else if (bWrites)
        eMatch = FILE_NOT_IMAGE;
    // The first load that looks takes the file's stamp, so that a save
    // costs no more than the comparison.
    if (eMatch == FILE_OWN_PIXELS)
        m_bFromFile = true;
    CheckFile(rkStream, eMatch);
}

int Image::GetMemorySize () const
{
    return Object::GetMemorySize() + (int)(sizeof(Image) - sizeof(Object)) + GetPixelBytes();
}

int Image::GetDiskSize () const
{
    if (IsNamed())
        return Object::GetDiskSize();
    return Object::GetDiskSize() + 5 * (int)sizeof(int) + GetPixelBytes();
}

int Image::GetPrintedSize () const
{
    return GetDiskSize() - (IsNamed() ? 0 : GetPixelBytes());
}

TextTree* Image::PrintTree () const
{
    TextTree* pkTree = new TextTree(4, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    if (BytesPerPixel() > 0)
        pkTree->SetText(1, DuplicateText(gs_aacTypeLine[m_eType]));
    pkTree->SetText(2, FormatInt("width =", m_iWidth));
    pkTree->SetText(3, FormatInt("height =", m_iHeight));
    pkTree->SetChild(0, Object::PrintTree());
    return pkTree;
}

}
