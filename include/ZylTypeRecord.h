#ifndef ZYLTYPERECORD_H
#define ZYLTYPERECORD_H

namespace Zyl
{

// The run-time type of an engine class: its name ("Tav" + the class name,
// which is also its stream name and factory key) and its base class's record.
// Records are constant-initialised, so they exist before any static
// initialiser of the program runs.
class TypeRecord
{
public:
    constexpr TypeRecord (const char* acName, const TypeRecord* pkBase)
        : m_pkBase(pkBase), m_acName(acName)
    {
    }

    const char* GetName () const { return m_acName; }
    const TypeRecord* GetBase () const { return m_pkBase; }

    // True when this record is the given one or has it among its bases.
    bool IsDerivedFrom (const TypeRecord& rkType) const;

private:
    const TypeRecord* m_pkBase;
    const char* m_acName;
};

}

// In a class body: the class's record and its slot 0.
#define ZYL_DECLARE_RTTI \
public: \
    static const Zyl::TypeRecord ms_kTypeRecord; \
    virtual const Zyl::TypeRecord& GetTypeRecord () const override \
    { return ms_kTypeRecord; }

// In the class's source file.
#define ZYL_IMPLEMENT_RTTI(classname, basename) \
    const Zyl::TypeRecord classname::ms_kTypeRecord("Tav" #classname, \
        &basename::ms_kTypeRecord);

#endif
