#include "ZylEffectLinks.h"
#include "ZylNameSearch.h"

namespace Zyl
{

void EffectLinks::Hold (Spatial* pkObject, bool& rbSaved)
{
    if (pkObject)
    {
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
        rkBound = (pkFirst ? pkFirst : pkSecond)->WorldBound();
    }
}

bool EffectLinks::Reaches (const Object* pkFrom, const Object* pkTarget)
{
    // Registration visits everything a save would write, each object once,
    // so it walks every handle (and a controller's plain link to its object,
    // which can only make the answer more cautious).
    Stream kWalk;
    pkFrom->StreamRegister(kWalk);
    return kWalk.IsRegistered(pkTarget);
}

bool EffectLinks::AnyReaches (const Row& rkRow, int iFirst, const Object* pkTarget)
{
    for (size_t i = (size_t)iFirst; i < rkRow.size(); i++)
    {
        if (rkRow[i] && Reaches(rkRow[i], pkTarget))
            return true;
    }
    return false;
}

Object* EffectLinks::FindIn (const Row& rkRow, int iFirst, const char* acName)
{
    for (size_t i = (size_t)iFirst; i < rkRow.size(); i++)
    {
        Object* pkFound = NameSearch::Find(rkRow[i], acName);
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
    {
        if (pkObject)
            pkObject->StreamRegister(rkStream);
    }
}

void EffectLinks::SaveLinks (const Row& rkRow, Stream& rkStream)
{
    for (Object* pkObject : rkRow)
        rkStream.WriteLink(pkObject);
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

void EffectLinks::AddTrees (const Row& rkRow, TextTree* pkTree, int iChild)
{
    for (Object* pkObject : rkRow)
    {
        if (pkObject)
            pkTree->SetChild(iChild++, pkObject->PrintTree());
    }
}

}
