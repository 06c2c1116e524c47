#ifndef TEXTURECACHE_H
#define TEXTURECACHE_H

#include <map>
#include <string>

#include "ZylSmartPointer.h"
#include "ZylTexture.h"

namespace Zyl
{

// The process-wide map from a picture's file path (compared exactly) to the
// one texture made of it, so that every billboard of a picture shares its
// texture. Entries hold a reference: a texture stays until the cache is
// cleared. The map is made on first use and destroyed at process exit;
// after that the operations do nothing. The game clears it at shutdown
// while the GL context is still current; tests clear it after each use.
class TextureCache
{
public:
    // The texture cached under the path, or null.
    static Texture* Find (const std::string& rkPath);
    // False when the texture is null, the path is already taken (the entry
    // stays) or the map is gone.
    static bool Insert (const std::string& rkPath, Texture* pkTexture);
    static int GetQuantity ();
    // Releases every entry.
    static void Clear ();

private:
    typedef std::map<std::string, SmartPointer<Texture>> Map;
    static Map* Instance ();
};

}

#endif
