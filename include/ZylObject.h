#ifndef ZYLOBJECT_H
#define ZYLOBJECT_H

#include "ZylSmartPointer.h"
#include "ZylTypeRecord.h"
#include "ZylVisitWord.h"
#include <vector>

namespace Zyl
{

class Controller;
class LinkRecord;
class Stream;
class TextTree;

// The root of every engine class: reference count, name, process-unique ID,
// the list of attached controllers, and the operations every class shares.
class Object
{
public:
    static const TypeRecord ms_kTypeRecord;

    Object ();
    virtual ~Object ();

    Object (const Object&) = delete;
    Object& operator= (const Object&) = delete;

    // The shared virtual operations, in slot order.
    virtual const TypeRecord& GetTypeRecord () const;
    virtual void StreamLoad (Stream& rkStream, LinkRecord* pkLink);
    virtual void StreamLink (Stream& rkStream, LinkRecord* pkLink);
    virtual bool StreamRegister (Stream& rkStream) const;
    virtual void StreamSave (Stream& rkStream) const;
    virtual TextTree* PrintTree () const;
    virtual int GetMemorySize () const;
    virtual int GetDiskSize () const;
    virtual Object* FindByName (const char* acName);
    virtual void CollectByName (const char* acName, std::vector<Object*>& rkObjects);

    static Object* Factory (Stream& rkStream);
    static bool RegisterFactory ();

    void SetName (const char* acName);
    const char* GetName () const { return m_acName; }
    unsigned int GetID () const { return m_uiObjectID; }
    int GetReferences () const { return m_iRefCount; }

    void AddReference () { m_iRefCount++; }
    void RemoveReference ();

    bool IsDerivedFrom (const TypeRecord& rkType) const;
    Object* DynamicCastTo (const TypeRecord& rkType);

    // Attaches a controller that controls nothing yet and has no successor;
    // the newest controller heads the list.
    bool AttachController (Controller* pkController);
    Controller* GetFirstController () const;

    static unsigned int ms_uiNextObjectID;
    static int ms_iLiveObjects;

protected:
    // A stream links the controller lists of what it loads only once it has
    // checked them all.
    friend class Stream;

    // True when the name is set and equal to the given one.
    bool NameMatches (const char* acName) const;

    // Empties the handle. An object whose last handle it was dies after the
    // release under way on this thread rather than inside it, so that a
    // chain of objects each holding the next (a controller list, the lists
    // of controllers of controllers, effect nodes holding one another) is
    // released in a loop, not in one nested call per link. Destructors let
    // go of such links through this. It never allocates (the objects
    // waiting are listed through their own visit words), so a destructor
    // that runs while a failed allocation's exception unwinds cannot throw
    // from here.
    template <class T>
    static void LetGo (SmartPointer<T>& rspkHeld)
    {
        T* pkHeld = rspkHeld;
        if (pkHeld && pkHeld->GetReferences() == 1)
        {
            // The handle's reference passes to the release list.
            pkHeld->AddReference();
            rspkHeld = nullptr;
            ReleaseInTurn(pkHeld);
        }
        else
        {
            rspkHeld = nullptr;
        }
    }

    int m_iRefCount;
    unsigned int m_uiObjectID;
    char* m_acName;
    SmartPointer<Controller> m_spkFirstController;

private:
    friend class NameSearch;
    friend class PrintMarks;

    // Takes over the last reference of the object: it waits for the release
    // under way on this thread, or starts one that lets go of it and of
    // everything that comes to wait meanwhile, newest first. A destructor
    // that takes a new reference to a waiting object keeps it alive.
    static void ReleaseInTurn (Object* pkLast);

    // The mark of the name searches and of effect nodes' prints, and the
    // release list's link; a print of a const object marks it too. The
    // count and the ID share one word, so the object is no larger for it.
    mutable VisitWord m_kVisit;
};

// Cast by type record; null when the object is not a T.
template <class T>
T* DynamicCast (Object* pkObject)
{
    return pkObject && pkObject->IsDerivedFrom(T::ms_kTypeRecord)
        ? static_cast<T*>(pkObject) : nullptr;
}

}

// In a class body: the stream slots, the print tree, the sizes and the
// class's factory and registration.
#define ZYL_DECLARE_STREAM \
public: \
    static Zyl::Object* Factory (Zyl::Stream& rkStream); \
    static bool RegisterFactory (); \
    virtual void StreamLoad (Zyl::Stream& rkStream, Zyl::LinkRecord* pkLink) override; \
    virtual void StreamLink (Zyl::Stream& rkStream, Zyl::LinkRecord* pkLink) override; \
    virtual bool StreamRegister (Zyl::Stream& rkStream) const override; \
    virtual void StreamSave (Zyl::Stream& rkStream) const override; \
    virtual Zyl::TextTree* PrintTree () const override; \
    virtual int GetMemorySize () const override; \
    virtual int GetDiskSize () const override;

#endif
