#ifndef ZYLIMAGE_H
#define ZYLIMAGE_H

#include "ZylObject.h"
#include <cstdio>

namespace Zyl
{

// A pixel image: a type, a width, a height and an owned block of pixel
// bytes, rows one after the other without gaps; the first row is the one a
// texture shows at t = 0. An image is named (by default "image<ID>.tvi") and
// every named image stands in the process-wide ImageCache under its name.
//
// Raw image files (".tvi") hold the ASCII header
// "Torva3D Image File#<type>#<width>#<height>#" and then the pixel bytes.
//
// A stream record of a named image holds only the name: the pixels are in
// the raw file the name gives, which a save writes where no file has the
// name yet, whole or not at all, and never over a file that is there. A
// save is refused when a load of its bytes would not give the image's own
// pixels back: for a name that a load does not read (one that starts at the
// root, with '/' or '\', or has a ".." part), for sizes no raw file may
// have, and for a file under the name that holds other pixels or no image.
// An image the engine named (made without a name) takes instead, when
// saved, a name whose file holds its pixels: "image<ID>.tvi", or where that
// file holds others, a name made from the ID and the pixels; so every
// stream saved with it, in any run of any program, loads the pixels it had
// then, whatever IDs other runs gave their images.
//
// A save writes the file into a hidden temporary beside it first
// (LockedTemporary); the next save that writes an image file in that folder
// removes the temporaries of saves that were killed, once, before its first
// file there.
//
// A load of the record reads the file, unless the image cached under the
// name came from that file (read from it, or written to it or found there
// by a save, under the name it has now) and still holds what the file
// holds. So an image of the program's own never stands in for the file,
// nor one whose pixels changed since, nor one from a file of that name that
// now holds other pixels (replaced, or in another folder).
//
// Pixel layouts: RGB888 is R, G, B and RGBA8888 is R, G, B, A, one byte
// each; RGBA4444 and RGBA5551 are little-endian 16-bit values with R in the
// highest bits and A in the lowest (R 15-12, G 11-8, B 7-4, A 3-0; and
// R 15-11, G 10-6, B 5-1, A 0).
class Image : public Object
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    enum ImageType : int
    {
        RGBA4444 = 0,
        RGB888 = 1,
        RGBA5551 = 2,
        RGBA8888 = 3,
        NONE = 4        // an image without pixels
    };

    // Raw files with a larger width or height are refused.
    static constexpr int MAX_DIMENSION = 16384;

    // Takes ownership of the pixel bytes (type's bytes per pixel x width x
    // height of them, or null). A null name gives "image<ID>.tvi", which a
    // save may change (see above). The last argument is kept for callers
    // that pass the loader's flag; it has no effect.
    Image (ImageType eType, int iWidth, int iHeight, unsigned char* aucData,
        const char* acName = nullptr, bool bUnused = false);
    // For the stream factory: no type, no pixels, no name.
    Image ();
    virtual ~Image ();

    // Renames the image and moves its cache entry to the new name (an entry
    // already under the new name stays where it is); the name is then the
    // caller's, which a save keeps. Hides Object::SetName, which knows
    // nothing of the cache.
    void SetName (const char* acName);

    // Null for a null path or any failure. A cached image of that path is
    // returned as it is, without a look at the file (a stream's load looks,
    // see above). With the check on, a size that is not a power of two is
    // reported in "ImageNotPowerOfTwo.txt" and accepted.
    static Image* LoadRaw (const char* acPath, bool bCheckPowerOfTwo);
    // False when the file cannot be written whole; a partial file is removed.
    bool SaveRaw (const char* acPath) const;

    static bool AddToCache (const char* acName, Image* pkImage);
    static Image* FindCached (const char* acName);
    static bool RemoveFromCache (const char* acName);

    // 2, 3, 2, 4 for the four types; 0 for any other value.
    static int GetBytesPerPixel (int iType);

    ImageType Type () const { return m_eType; }
    int Width () const { return m_iWidth; }
    int Height () const { return m_iHeight; }
    int Quantity () const { return m_iQuantity; }
    unsigned char* Data () { return m_aucData; }
    const unsigned char* Data () const { return m_aucData; }
    int BytesPerPixel () const { return GetBytesPerPixel(m_eType); }
    bool HasPixels () const { return m_aucData && BytesPerPixel() > 0; }
    // The bytes of its stream record that its print shows: all but the
    // pixels.
    int GetPrintedSize () const;

private:
    // What the file that a named record names gives a load of the record,
    // against the image's own pixels: nothing (the load does not read the
    // name, or no file has it, and keeps an empty image), no image, an
    // image of other pixels, or the image's own.
    enum FileMatch
    {
        FILE_NOT_READ,
        FILE_NOT_IMAGE,
        FILE_OTHER_PIXELS,
        FILE_OWN_PIXELS
    };
    // How an attempt to write a file under a name that none had went.
    enum FileMade
    {
        MADE_WRITTEN,
        MADE_TAKEN,     // something had the name by then; it is left as it is
        MADE_FAILED
    };

    // A file's identity and time, and whether any later change of the
    // file will show in them.
    struct FileStamp
    {
        unsigned long long ulDevice, ulInode;
        long long lSize, lModified;
        bool bShowsChanges;

        // Of the open file, or where it is null of the file the name
        // gives; false where the system cannot tell.
        bool Take (FILE* pkFile, const char* acName);
        bool operator== (const FileStamp& rkOther) const;
    };

    // The file's image, read without a look at the cache.
    static Image* ReadRaw (const char* acPath, bool bCheckPowerOfTwo);
    // Whether a stream's load may take this image, cached under the name,
    // for the file the name gives: only where it came from that file and
    // holds what the file holds.
    bool StandsForFile (const char* acName);
    // Of the type, the sizes and the pixels.
    unsigned long long PixelHash () const;

    // The parts of the stream record after the Object part.
    void LoadNamed (Stream& rkStream, LinkRecord* pkLink);
    void LoadPixels (Stream& rkStream);
    void SaveNamed (Stream& rkStream) const;
    // Whether a record of pixels may have these sizes; a record error if
    // not.
    static bool CheckSizes (Stream& rkStream, ImageType eType, int iWidth, int iHeight,
        int iQuantity, bool bHasData);
    // Whether what a named record's file gives a load is what the record
    // stands for: a file that does not load fails the load and the save, a
    // save also needs its own pixels there, unless it has none and the load
    // reads nothing. A record error if not.
    bool CheckFile (Stream& rkStream, FileMatch eMatch) const;
    // Whether a stream's load reads the file the name gives.
    static bool ReadsFile (const char* acName);
    // The regular file under the name, read as a load reads it, and its
    // stamp before the read.
    FileMatch MatchFile (const char* acName, FileStamp* pkStamp = nullptr) const;
    // The raw file of the pixels, under the name where nothing has it yet,
    // for the stream's save.
    FileMade MakeFile (Stream& rkStream, const char* acName) const;
    // The header and the pixels of a raw file.
    bool WriteRaw (FILE* pkFile) const;
    // Gives an image the engine named a name whose file holds its pixels,
    // writing the file where none has the name; failing that, a name whose
    // file could not be written, for the save to report.
    void TakeFileName (Stream& rkStream);
    bool MayTakeFileName (Stream& rkStream, const char* acName) const;
    // SetName without making the name the caller's.
    void Rename (const char* acName);
    bool FitsRawFile () const;
    bool IsNamed () const;
    int GetPixelBytes () const;

    ImageType m_eType;
    int m_iWidth;
    int m_iHeight;
    int m_iQuantity;
    unsigned char* m_aucData;

    // The image a stream load put in place of this one (the image of the
    // file this one names), held until the stream lets go of this one.
    SmartPointer<Image> m_spkStandIn;
    // Whether the name is one the engine gave, which a save may change.
    bool m_bEngineNamed;
    // Whether the pixels came from the file of the image's name (read from
    // it, or written to it or found there by a save, which is const and
    // notes it); and, once a look at a file whose later changes show in its
    // stamp found them there, that stamp and the pixels' hash then, so that
    // the next look needs only the file's stamp and the pixels.
    mutable bool m_bFromFile;
    bool m_bStamped;
    FileStamp m_kStamp;
    unsigned long long m_ulStampedPixels;
};

}

#endif
