#ifndef ZYLFACTORYMAP_H
#define ZYLFACTORYMAP_H

#include <map>
#include <string>
#include <string_view>

namespace Zyl
{

class Object;
class Stream;

typedef Object* (*Factory) (Stream& rkStream);

// The process-wide map from stream names to the factories that rebuild
// objects from a stream. Each class's source file registers its class during
// static initialisation; the map is made on first use, so the order of the
// initialisers does not matter.
class FactoryMap
{
public:
    // Looked up by any text, without a string made for each look-up.
    typedef std::map<std::string, Factory, std::less<>> Map;

    static void Register (const char* acStreamName, Factory oFactory);
    static Factory Find (std::string_view kStreamName);
    static const Map& GetMap ();

    // Stands for the classes that are never built from a stream.
    static Object* NullFactory (Stream& rkStream);

private:
    static Map& Instance ();
};

}

// In a class's source file: its factory (built with the given constructor
// arguments, then loaded) and its registration during static initialisation.
#define ZYL_IMPLEMENT_FACTORY(classname, ...) \
    Zyl::Object* classname::Factory (Zyl::Stream& rkStream) \
    { return rkStream.LoadObject(new classname(__VA_ARGS__)); } \
    ZYL_REGISTER_FACTORY(classname, &classname::Factory)

// For the abstract classes and those never built from a stream.
#define ZYL_IMPLEMENT_NULL_FACTORY(classname) \
    Zyl::Object* classname::Factory (Zyl::Stream& rkStream) \
    { return Zyl::FactoryMap::NullFactory(rkStream); } \
    ZYL_REGISTER_FACTORY(classname, &Zyl::FactoryMap::NullFactory)

#define ZYL_REGISTER_FACTORY(classname, factory) \
    bool classname::RegisterFactory () \
    { \
        Zyl::FactoryMap::Register(ms_kTypeRecord.GetName(), factory); \
        return false; \
    } \
    [[maybe_unused]] static const bool gs_bRegistered_##classname = \
        classname::RegisterFactory();

#endif
