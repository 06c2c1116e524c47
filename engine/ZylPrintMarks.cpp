#include "ZylPrintMarks.h"
#include "ZylTextTree.h"

namespace Zyl
{

PrintMarks::Scope::Scope ()
{
    if (ms_iScopes++ == 0)
        VisitWord::Start(VisitWord::PRINT);
}

PrintMarks::Scope::~Scope ()
{
    ms_iScopes--;
}

TextTree* PrintMarks::TreeOf (const Object* pkLinked)
{
    if (ms_iScopes == 0 || !pkLinked->m_kVisit.Holds(VisitWord::PRINT))
        return pkLinked->PrintTree();
    TextTree* pkTree = new TextTree(2, 0, 0, 0);
    pkTree->SetText(0, FormatTypeLine(pkLinked->GetTypeRecord(), pkLinked->GetName()));
    pkTree->SetText(1, DuplicateText("printed above"));
    return pkTree;
}

}
