/*
 * Keeps a process-wide map from names to Image pointers inside a function-local static that is
 * built on first use. Once that static has been destroyed at exit, Instance returns null, and each
 * operation then quietly returns false, null or nothing. Nothing here deletes an Image: Remove,
 * Forget and Clear only drop the map's pointers.
 */
#include "ZylImageCache.h"

namespace Zyl
{

namespace
{

// Constant-initialised and trivially destroyed, so it can still be read
// after the map itself has been destroyed at exit.
bool gs_bCacheDestroyed = false;

struct CacheHolder
{
    std::map<std::string, Image*> kMap;
    ~CacheHolder () { gs_bCacheDestroyed = true; }
};

}

ImageCache::Map* ImageCache::Instance ()
{
    if (gs_bCacheDestroyed)
        return nullptr;
    static CacheHolder s_kHolder;
    return &s_kHolder.kMap;
}

bool ImageCache::Insert (const char* acName, Image* pkImage)
{
    Map* pkMap = Instance();
    // A name that is already present keeps its old image and Insert returns false. A null name
    // also returns false.
    return pkMap && acName && pkMap->emplace(acName, pkImage).second;
}

Image* ImageCache::Find (const char* acName)
{
    Map* pkMap = Instance();
    if (!pkMap || !acName)
        return nullptr;
    Map::const_iterator kIter = pkMap->find(acName);
    return kIter == pkMap->end() ? nullptr : kIter->second;
}

bool ImageCache::Remove (const char* acName)
{
    Map* pkMap = Instance();
    if (!pkMap)
        return false;
    if (acName)
        pkMap->erase(acName);
    // Returns true even when the name was null or absent. It returns false only after the map is
    // gone.
    return true;
}

void ImageCache::Forget (const Image* pkImage)
{
    Map* pkMap = Instance();
    if (!pkMap)
        return;
    for (Map::iterator kIter = pkMap->begin(); kIter != pkMap->end(); )
    {
        if (kIter->second == pkImage)
            kIter = pkMap->erase(kIter);
        else
            ++kIter;
    }
}

std::vector<std::string> ImageCache::GetNames ()
{
    std::vector<std::string> kNames;
    if (Map* pkMap = Instance())
    {
        for (const auto& rkEntry : *pkMap)
            kNames.push_back(rkEntry.first);
    }
    return kNames;
}

void ImageCache::Clear ()
{
    if (Map* pkMap = Instance())
        pkMap->clear();
}

}
