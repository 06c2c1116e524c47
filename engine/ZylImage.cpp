#include "ZylImage.h"
#include "ZylController.h"
#include "ZylFactoryMap.h"
#include "ZylFileExists.h"
#include "ZylImageCache.h"
#include "ZylPath.h"
#include "ZylPowerOfTwo.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <climits>
#include <cstdio>
#include <cstring>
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

// The pixels of an open raw file, or null.
unsigned char* ReadRawPixels (FILE* pkFile, int& riType, int& riWidth, int& riHeight)
{
    if (!ReadRawHeader(pkFile, riType, riWidth, riHeight))
        return nullptr;
    int iBytesPerPixel = Image::GetBytesPerPixel(riType);
    if (iBytesPerPixel == 0 || riWidth <= 0 || riHeight <= 0
        || riWidth > Image::MAX_DIMENSION || riHeight > Image::MAX_DIMENSION)
    {
        return nullptr;
    }
    long long lBytes = (long long)riWidth * riHeight * iBytesPerPixel;
    if (BytesLeft(pkFile) < lBytes)
        return nullptr;
    std::unique_ptr<unsigned char[]> aucData(new unsigned char[(size_t)lBytes]);
    if (std::fread(aucData.get(), 1, (size_t)lBytes, pkFile) != (size_t)lBytes)
        return nullptr;
    return aucData.release();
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
      m_aucData(aucData)
{
    char acDefault[32];
    if (!acName)
    {
        std::snprintf(acDefault, sizeof(acDefault), "image%u.tvi", m_uiObjectID);
        acName = acDefault;
    }
    SetName(acName);
}

Image::Image ()
    : m_eType(NONE), m_iWidth(0), m_iHeight(0), m_iQuantity(0), m_aucData(nullptr)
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
    // By identity, not by the old name: an image whose name was already
    // taken in the cache must not take the other image's entry out.
    ImageCache::Forget(this);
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
    return new Image((ImageType)iType, iWidth, iHeight, aucData, acPath, bCheckPowerOfTwo);
}

bool Image::SaveRaw (const char* acPath) const
{
    if (!acPath)
        return false;
    FILE* pkFile = Path::Open(acPath, "wb");
    if (!pkFile)
        return false;

    char acHeader[64];
    int iLength = std::snprintf(acHeader, sizeof(acHeader), "Torva3D Image File#%d#%d#%d#",
        (int)m_eType, m_iWidth, m_iHeight);
    bool bWritten = std::fwrite(acHeader, 1, (size_t)iLength, pkFile) == (size_t)iLength;
    size_t uiPixelBytes = (size_t)GetPixelBytes();
    if (bWritten && uiPixelBytes > 0)
        bWritten = std::fwrite(m_aucData, 1, uiPixelBytes, pkFile) == uiPixelBytes;
    bWritten = (std::fclose(pkFile) == 0) && bWritten;
    // Only a partial regular file is removed, never a device the path names.
    if (!bWritten && FileExists(acPath))
        std::remove(Path::ToNative(acPath).c_str());
    return bWritten;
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
    if (!IsSafeStreamPath(GetName()) || !FileExists(GetName()))
    {
        LogLoadFailure(GetName());
        return;
    }
    m_spkStandIn = LoadRaw(GetName(), true);
    if (!m_spkStandIn)
    {
        rkStream.SetError("image file that does not load");
        return;
    }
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
    return Object::StreamRegister(rkStream);
}

void Image::StreamSave (Stream& rkStream) const
{
    Object::StreamSave(rkStream);
    if (IsNamed())
    {
        // The pixels go to the named file, unless it is already there.
        if (HasPixels() && !FileExists(GetName()) && !SaveRaw(GetName()))
            rkStream.SetError("image file that could not be written");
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
