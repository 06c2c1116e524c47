#ifndef ZYLWEAKLINKS_H
#define ZYLWEAKLINKS_H

namespace Zyl
{

class Object;

// Plain pointers that must not outlive their target: an object that refers
// to another without holding a reference (to keep ownership free of
// cycles) tracks its pointer here, and the pointer becomes null when the
// target dies. A tracked pointer is changed only through Set, and released
// before its holder dies.
class WeakLinks
{
public:
    // Points rpkSlot at pkTarget (null allowed), no longer tracking the
    // slot for its old target.
    template <class T>
    static void Set (T*& rpkSlot, T* pkTarget)
    {
        Release(rpkSlot);
        rpkSlot = pkTarget;
        if (pkTarget)
            Attach(pkTarget, &rpkSlot, &Clear<T>);
    }

    // Stops tracking the slot; its value is kept.
    template <class T>
    static void Release (T*& rpkSlot)
    {
        if (rpkSlot)
            Detach(rpkSlot, &rpkSlot);
    }

    // Nulls every slot tracked for the dying object.
    static void TargetDies (const Object* pkTarget);

    // The number of slots tracked for the object.
    static int CountSlots (const Object* pkTarget);

private:
    typedef void (*ClearFunction) (void* pvSlot);

    template <class T>
    static void Clear (void* pvSlot)
    {
        *static_cast<T**>(pvSlot) = nullptr;
    }

    static void Attach (const Object* pkTarget, void* pvSlot, ClearFunction oClear);
    static void Detach (const Object* pkTarget, void* pvSlot);
};

}

#endif
