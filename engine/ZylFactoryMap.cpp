/*
 * Keeps a single name-to-factory map that is built on first use. Register overwrites an existing
 * name, and Find gives null for an unknown one.
 */
#include "ZylFactoryMap.h"

namespace Zyl
{

FactoryMap::Map& FactoryMap::Instance ()
{
    static Map s_kMap;
    return s_kMap;
}

void FactoryMap::Register (const char* acStreamName, Factory oFactory)
{
    Instance()[acStreamName] = oFactory;
}

Factory FactoryMap::Find (std::string_view kStreamName)
{
    const Map& rkMap = Instance();
    Map::const_iterator kIter = rkMap.find(kStreamName);
    return kIter == rkMap.end() ? nullptr : kIter->second;
}

const FactoryMap::Map& FactoryMap::GetMap ()
{
    return Instance();
}

Object* FactoryMap::NullFactory (Stream&)
{
    return nullptr;
}

}
