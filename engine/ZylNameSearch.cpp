/*
 * Enters an object in a name search, starting a new visit word when needed.
 */
#include "ZylNameSearch.h"

namespace Zyl
{

void NameSearch::Start (Object* pkObject)
{
    if (VisitWord::EndFinished() && pkObject->m_kVisit.TakeEntry())
        return;
    VisitWord::Start();
    pkObject->m_kVisit.Enter();
}

}
