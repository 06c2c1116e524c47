#include "ZylNameSearch.h"

namespace Zyl
{

void NameSearch::Start (Object* pkObject)
{
    VisitWord::Start(VisitWord::SEARCH);
    pkObject->m_kVisit.Enter(VisitWord::SEARCH);
}

}
