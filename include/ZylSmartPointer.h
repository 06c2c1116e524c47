#ifndef ZYLSMARTPOINTER_H
#define ZYLSMARTPOINTER_H

namespace Zyl
{

// The counting handle of every shared link between engine objects. The
// count lives in the object; the object is deleted when the last handle
// lets go of it. T may be incomplete where a handle is only declared.
template <class T>
class SmartPointer
{
public:
    // constexpr, so that a null handle in static storage is constant-
    // initialised and no static initialiser can reset it after use.
    constexpr SmartPointer (T* pkObject = nullptr) : m_pkObject(pkObject)
    {
        if (m_pkObject)
            m_pkObject->AddReference();
    }

    SmartPointer (const SmartPointer& rkPointer) : SmartPointer(rkPointer.m_pkObject)
    {
    }

    ~SmartPointer ()
    {
        if (m_pkObject)
            m_pkObject->RemoveReference();
    }

    SmartPointer& operator= (T* pkObject)
    {
        if (m_pkObject != pkObject)
        {
            // Reference the new object before letting go of the old one: the
            // old may be the only holder of the new.
            if (pkObject)
                pkObject->AddReference();
            T* pkOld = m_pkObject;
            m_pkObject = pkObject;
            if (pkOld)
                pkOld->RemoveReference();
        }
        return *this;
    }

    SmartPointer& operator= (const SmartPointer& rkPointer)
    {
        return *this = rkPointer.m_pkObject;
    }

    operator T* () const { return m_pkObject; }
    T& operator* () const { return *m_pkObject; }
    T* operator-> () const { return m_pkObject; }

    // Comparisons with pointers, null and other handles go through the
    // conversion to T*.

private:
    T* m_pkObject;
};

}

#endif
