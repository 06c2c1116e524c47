#ifndef ZYLHELDOBJECTS_H
#define ZYLHELDOBJECTS_H

#include "ZylNameSearch.h"
#include "ZylObject.h"
#include "ZylPrintMarks.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

// The shared operations of a fixed row of handles of which any may be
// empty, as the light and texture states hold them. Empty handles are
// skipped; the others are visited in row order.

template <class T, int N>
int CountHeld (const SmartPointer<T> (&aspkHeld)[N])
{
    int iCount = 0;
    for (const SmartPointer<T>& rspkHeld : aspkHeld)
    {
        if (rspkHeld)
            iCount++;
    }
    return iCount;
}

template <class T, int N>
void ReleaseHeld (SmartPointer<T> (&aspkHeld)[N])
{
    for (SmartPointer<T>& rspkHeld : aspkHeld)
        rspkHeld = nullptr;
}

// The first object of the given name among the held objects and what
// they hold, or null; the searches enter each object once.
template <class T, int N>
Object* FindInHeld (const SmartPointer<T> (&aspkHeld)[N], const char* acName)
{
    for (const SmartPointer<T>& rspkHeld : aspkHeld)
    {
        Object* pkFound = NameSearch::Find(rspkHeld, acName);
        if (pkFound)
            return pkFound;
    }
    return nullptr;
}

template <class T, int N>
void CollectFromHeld (const SmartPointer<T> (&aspkHeld)[N], const char* acName,
    std::vector<Object*>& rkObjects)
{
    for (const SmartPointer<T>& rspkHeld : aspkHeld)
        NameSearch::Collect(rspkHeld, acName, rkObjects);
}

template <class T, int N>
void RegisterHeld (const SmartPointer<T> (&aspkHeld)[N], Stream& rkStream)
{
    for (const SmartPointer<T>& rspkHeld : aspkHeld)
        rkStream.RegisterLink(rspkHeld);
}

// One link ID per handle, 0 for an empty one.
template <class T, int N>
void SaveHeldLinks (const SmartPointer<T> (&aspkHeld)[N], Stream& rkStream)
{
    for (const SmartPointer<T>& rspkHeld : aspkHeld)
        rkStream.WriteLink(rspkHeld);
}

// The held objects' trees as the tree's children from iFirst on.
template <class T, int N>
void AddHeldTrees (const SmartPointer<T> (&aspkHeld)[N], TextTree* pkTree, int iFirst)
{
    for (const SmartPointer<T>& rspkHeld : aspkHeld)
    {
        if (rspkHeld)
            pkTree->SetChild(iFirst++, PrintMarks::TreeOf(rspkHeld));
    }
}

}

#endif
