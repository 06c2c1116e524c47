#ifndef ZYLEFFECTLINKS_H
#define ZYLEFFECTLINKS_H

#include "ZylNode.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <vector>

namespace Zyl
{

// What the effect nodes share about the objects they link to: holding the
// objects they draw themselves out of ordinary drawing, and the operations
// over a record's row of links (any of which may be null), taken in record
// order, the first the node's child. A stream hands an effect node the
// links of its record only once it has checked all of them
// (Stream::DeferHeldLinks).
class EffectLinks
{
public:
    typedef std::vector<Object*> Row;

    // Keeps the spatial out of ordinary drawing: its own force-cull flag is
    // kept in rbSaved and the flag set. Null does nothing.
    static void Hold (Spatial* pkObject, bool& rbSaved);
    // Sets the flag again after a draw that gave it back.
    static void HoldAgain (Spatial* pkObject);
    // Gives the spatial back its own flag. Null does nothing.
    static void GiveBack (Spatial* pkObject, bool bSaved);

    // The handle takes a new object to hold out of ordinary drawing; the
    // one it let go has its own flag given back.
    template <class T>
    static void Replace (SmartPointer<T>& rspkHeld, bool& rbSaved, T* pkObject);
    // The same for an object that is also the node's child: the new one
    // joins the children, the old one leaves them.
    template <class T>
    static void ReplaceChild (Node& rkNode, SmartPointer<T>& rspkHeld, bool& rbSaved,
        T* pkObject);

    // The bound of both spatials, or of the one present; with neither the
    // bound stays as it is.
    static void CoverBoth (BoundingSphere& rkBound, const Spatial* pkFirst,
        const Spatial* pkSecond);

    // The name searches over the links from iFirst on (an effect node's
    // first link is its child, which the node's own search reaches).
    static Object* FindIn (const Row& rkRow, int iFirst, const char* acName);
    static void CollectIn (const Row& rkRow, int iFirst, const char* acName,
        std::vector<Object*>& rkObjects);
    static void RegisterIn (const Row& rkRow, Stream& rkStream);
    // Writes the links of the node's record and names them to the stream as
    // its link step takes them: the link at uiPlane, unless that is 0 (the
    // child's), is a mesh the node draws as its own (a mirror or a shadow's
    // plane, Stream::WriteHeldMeshLink).
    static void SaveLinks (const Node& rkNode, const Row& rkRow, Stream& rkStream,
        size_t uiPlane = 0);
    static int CountPresent (const Row& rkRow);
    // The node's Node part as the tree's child 0, then the present objects'
    // trees: the node's print (see PrintMarks), so that an object the print
    // has shown already gets a short tree.
    static void AddTrees (const Node& rkNode, TextTree* pkTree, const Row& rkRow);
};

template <class T>
void EffectLinks::Replace (SmartPointer<T>& rspkHeld, bool& rbSaved, T* pkObject)
{
    if (pkObject == rspkHeld)
        return;
    GiveBack(rspkHeld, rbSaved);
    rspkHeld = pkObject;
    Hold(pkObject, rbSaved);
}

template <class T>
void EffectLinks::ReplaceChild (Node& rkNode, SmartPointer<T>& rspkHeld, bool& rbSaved,
    T* pkObject)
{
    if (pkObject == rspkHeld)
        return;
    // The node's slot may be the old object's last other handle.
    SmartPointer<T> spkOld = rspkHeld;
    Replace(rspkHeld, rbSaved, pkObject);
    if (spkOld)
        rkNode.RemoveChild(spkOld);
    if (pkObject && pkObject->Parent() != &rkNode)
        rkNode.AddChild(pkObject);
}

}

#endif
