/*
 * Helpers shared by nodes that keep a Row of linked objects. Hold saves an object's force-cull
 * flag and sets it, HoldAgain sets it again, and GiveBack restores the saved value, so a GiveBack
 * needs the bool filled by an earlier Hold. The other helpers merge two bounds, search or collect
 * names from a given row index on, register and save the row's links, count present entries and
 * add their print trees. Null objects are skipped throughout.
 */
#include "ZylEffectLinks.h"
#include "ZylNameSearch.h"
#include "ZylPrintMarks.h"
#include "ZylTriMesh.h"

namespace Zyl
{

void EffectLinks::Hold (Spatial* pkObject, bool& rbSaved)
{
    if (pkObject)
    {
        // The old flag is saved before it is forced. A null object leaves rbSaved untouched.
        rbSaved = pkObject->ForceCull();
        pkObject->ForceCull() = true;
    }
}

void EffectLinks::HoldAgain (Spatial* pkObject)
{
    if (pkObject)
        pkObject->ForceCull() = true;
}

void EffectLinks::GiveBack (Spatial* pkObject, bool bSaved)
{
    if (pkObject)
        pkObject->ForceCull() = bSaved;
}

void EffectLinks::CoverBoth (BoundingSphere& rkBound, const Spatial* pkFirst,
    const Spatial* pkSecond)
{
    if (pkFirst && pkSecond)
    {
        rkBound = pkFirst->WorldBound();
        rkBound.Merge(pkSecond->WorldBound());
    }
    else if (pkFirst || pkSecond)
    {
        // With only one object present its bound is copied as is. With none, rkBound keeps its
        // value.
        rkBound = (pkFirst ? pkFirst : pkSecond)->WorldBound();
    }
}

Object* EffectLinks::FindIn (const Row& rkRow, int iFirst, const char* acName)
{
    // Entries before iFirst are skipped. An iFirst at or past the row's end finds nothing.
    for (size_t i = (size_t)iFirst; i < rkRow.size(); i++)
    {
        Object* pkFound = NameSearch::Find(rkRow[i], acName);
        // The first match in row order wins.
        if (pkFound)
            return pkFound;
    }
    return nullptr;
}

void EffectLinks::CollectIn (const Row& rkRow, int iFirst, const char* acName,
    std::vector<Object*>& rkObjects)
{
    for (size_t i = (size_t)iFirst; i < rkRow.size(); i++)
        NameSearch::Collect(rkRow[i], acName, rkObjects);
}

void EffectLinks::RegisterIn (const Row& rkRow, Stream& rkStream)
{
    for (Object* pkObject : rkRow)
        rkStream.RegisterLink(pkObject);
}

void EffectLinks::SaveLinks (const Node& rkNode, const Row& rkRow, Stream& rkStream,
    size_t uiPlane)
{
    // Entry 0 is saved as the node's own child, and the entry at uiPlane as a held mesh. That
    // entry must be a TriMesh for the cast to hold, and the row must not be empty.
    rkStream.WriteOwnChildLink(rkRow[0]);
    for (size_t i = 1; i < rkRow.size(); i++)
    {
        if (i == uiPlane)
            rkStream.WriteHeldMeshLink(static_cast<const TriMesh*>(rkRow[i]));
        else
            rkStream.WriteLink(rkRow[i]);
    }
    rkStream.DeferHeldLinks(&rkNode, rkRow);
}

int EffectLinks::CountPresent (const Row& rkRow)
{
    int iCount = 0;
    for (Object* pkObject : rkRow)
    {
        if (pkObject)
            iCount++;
    }
    return iCount;
}

void EffectLinks::AddTrees (const Node& rkNode, TextTree* pkTree, const Row& rkRow)
{
    // The qualified call skips virtual dispatch, so a derived PrintTree calling AddTrees does not
    // reach itself. Row trees start at child 1 and take the next index only for present entries,
    // so their count matches CountPresent.
    pkTree->SetChild(0, rkNode.Node::PrintTree());
    int iChild = 1;
    for (Object* pkObject : rkRow)
    {
        if (pkObject)
            pkTree->SetChild(iChild++, PrintMarks::TreeOf(pkObject));
    }
}

}
