#include "TextureCache.h"

namespace Zyl
{

namespace
{

// Constant-initialised and trivially destroyed, so it can still be read
// after the map itself has been destroyed at exit.
bool gs_bCacheDestroyed = false;

struct CacheHolder
{
    std::map<std::string, SmartPointer<Texture>> kMap;
    ~CacheHolder () { gs_bCacheDestroyed = true; }
};

}

TextureCache::Map* TextureCache::Instance ()
{
    if (gs_bCacheDestroyed)
        return nullptr;
    static CacheHolder s_kHolder;
    return &s_kHolder.kMap;
}

Texture* TextureCache::Find (const std::string& rkPath)
{
    Map* pkMap = Instance();
    if (!pkMap)
        return nullptr;
    Map::const_iterator kIter = pkMap->find(rkPath);
    return kIter == pkMap->end() ? nullptr : static_cast<Texture*>(kIter->second);
}

bool TextureCache::Insert (const std::string& rkPath, Texture* pkTexture)
{
    Map* pkMap = Instance();
    return pkMap && pkTexture && pkMap->emplace(rkPath, pkTexture).second;
}

int TextureCache::GetQuantity ()
{
    Map* pkMap = Instance();
    return pkMap ? static_cast<int>(pkMap->size()) : 0;
}

void TextureCache::Clear ()
{
    Map* pkMap = Instance();
    if (!pkMap)
        return;
    // Empty the map before the textures die, so that nothing their
    // destruction runs finds a half-erased map.
    Map kDying;
    kDying.swap(*pkMap);
}

}
