/*
 * Lets a print walk show an object in full the first time and as a short stub after that. TreeOf
 * marks the object being entered for the length of its PrintTree call. Mark, given that same
 * object, uses up the mark through TakeEntry; any other object starts a new visit word first.
 */
#include "ZylPrintMarks.h"
#include "ZylTextTree.h"

namespace Zyl
{

PrintMarks::Entry::Entry (const Object* pkObject)
    : m_pkOuter(ms_pkEntering)
{
    ms_pkEntering = pkObject;
}

PrintMarks::Entry::~Entry ()
{
    ms_pkEntering = m_pkOuter;
}

bool PrintMarks::TakeEntry (const Object* pkObject)
{
    if (ms_pkEntering != pkObject)
        return false;
    ms_pkEntering = nullptr;
    VisitWord::EndFinished();
    return true;
}

void PrintMarks::Mark (const Object* pkObject)
{
    if (!TakeEntry(pkObject))
        VisitWord::Start();
    pkObject->m_kVisit.Enter();
}

TextTree* PrintMarks::TreeOf (const Object* pkLinked)
{
    if (!pkLinked->m_kVisit.Holds())
    {
        Entry kLink(pkLinked);
        return pkLinked->PrintTree();
    }
    TextTree* pkTree = new TextTree(2, 0, 0, 0);
    pkTree->SetText(0, FormatTypeLine(pkLinked->GetTypeRecord(), pkLinked->GetName()));
    pkTree->SetText(1, DuplicateText("printed above"));
    return pkTree;
}

}
