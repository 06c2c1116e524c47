#include "ZylNameSearch.h"

namespace Zyl
{

void NameSearch::Start (Object* pkObject)
{
    ms_uiSearch = VisitWord::NewId();
    pkObject->m_kVisit.Enter(ms_uiSearch);
}

}
