/*
 * Base for objects that animate another object. It maps application time into a [min, max] window
 * by clamping, wrapping or bouncing. It holds a raw pointer to the driven object and a link to the
 * next controller, and it streams, sizes and prints these settings. Loading records two links that
 * StreamLink resolves, first the object and then the next controller, in the order StreamSave
 * writes them.
 */
#include "ZylController.h"
#include "ZylFactoryMap.h"
#include "ZylNameSearch.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <cmath>
#include <vector>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(Controller, Object)
ZYL_IMPLEMENT_NULL_FACTORY(Controller)

Controller::Controller ()
    : m_eRepeat(CLAMP), m_fMinTime(0.0f), m_fMaxTime(0.0f), m_fPhase(0.0f),
      m_fFrequency(1.0f), m_pkObject(nullptr), m_bActive(true)
{
}

Controller::~Controller ()
{
    LetGo(m_spkNext);
}

void Controller::SetObject (Object* pkObject)
{
    m_pkObject = pkObject;
}

float Controller::MapTime (float fAppTime) const
{
    // In double, so that large application times keep their fraction and the
    // period parity cannot overflow an integer.
    double dTime = (double)m_fFrequency * (double)fAppTime + (double)m_fPhase;
    double dMin = m_fMinTime, dMax = m_fMaxTime;
    // A NaN time returns min in every repeat mode.
    if (std::isnan(dTime))
        return m_fMinTime;

    // An infinite time clamps like any other; it has no place in a period.
    if (m_eRepeat == CLAMP)
        return (float)(dTime < dMin ? dMin : (dTime > dMax ? dMax : dTime));
    if (std::isinf(dTime))
        return m_fMinTime;

    double dRange = dMax - dMin;
    // A zero, negative or infinite range has no period, so min is returned; the negated test also
    // catches a NaN range.
    if (!(dRange > 0.0) || !std::isfinite(dRange))
        return m_fMinTime;
    // With min 0 and max 2, time 3.5 gives quotient 1.75, period 1 and fraction 0.75. WRAP returns
    // 1.5. BOUNCE sees an odd period and returns 2 - 1.5 = 0.5.
    double dQuotient = (dTime - dMin) / dRange;
    double dPeriod = std::floor(dQuotient);
    double dFraction = dQuotient - dPeriod;
    if (m_eRepeat == WRAP)
        return (float)(dMin + dFraction * dRange);

    // fabs makes negative periods alternate the same way; for example, period -1 is odd.
    bool bOdd = std::fmod(std::fabs(dPeriod), 2.0) == 1.0;
    return (float)(bOdd ? dMax - dFraction * dRange : dMin + dFraction * dRange);
}

Object* Controller::FindByName (const char* acName)
{
    // The search order is the controller itself, then the driven object, then the chain of next
    // controllers.
    Object* pkFound = Object::FindByName(acName);
    if (!pkFound)
        pkFound = NameSearch::Find(m_pkObject, acName);
    if (!pkFound)
        pkFound = NameSearch::Find(m_spkNext, acName);
    return pkFound;
}

void Controller::CollectByName (const char* acName, std::vector<Object*>& rkObjects)
{
    Object::CollectByName(acName, rkObjects);
    NameSearch::Collect(m_pkObject, acName, rkObjects);
    NameSearch::Collect(m_spkNext, acName, rkObjects);
}

void Controller::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Object::StreamLoad(rkStream, pkLink);
    rkStream.ReadEnum(m_eRepeat, CLAMP, BOUNCE);
    rkStream.Read(m_fMinTime);
    rkStream.Read(m_fMaxTime);
    rkStream.Read(m_fPhase);
    rkStream.Read(m_fFrequency);
    rkStream.ReadLink(pkLink);
    rkStream.ReadLink(pkLink);
}

void Controller::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Object::StreamLink(rkStream, pkLink);
    m_pkObject = rkStream.ResolveLink<Object>(pkLink);
    // The next controller is passed to the stream through DeferNextController instead of being set
    // here.
    rkStream.DeferNextController(this, rkStream.ResolveLink<Controller>(pkLink));
    // A fault text from GetObjectFault becomes a link error on the stream.
    RefuseObjectFault(rkStream);
}

bool Controller::StreamRegister (Stream& rkStream) const
{
    if (!Object::StreamRegister(rkStream))
        return false;
    rkStream.RegisterLink(m_pkObject);
    rkStream.RegisterLink(m_spkNext);
    return true;
}

long long Controller::GetUpdateSteps () const
{
    // The base controller reports no update steps.
    return 0;
}

const char* Controller::GetObjectFault () const
{
    // The base accepts any object; RefuseObjectFault turns a non-null text from here into a stream
    // link error.
    return nullptr;
}

void Controller::RefuseObjectFault (Stream& rkStream) const
{
    if (const char* acFault = GetObjectFault())
        rkStream.SetLinkError(acFault);
}

void Controller::StreamSave (Stream& rkStream) const
{
    Object::StreamSave(rkStream);
    rkStream.WriteEnum(m_eRepeat, CLAMP, BOUNCE);
    rkStream.Write(m_fMinTime);
    rkStream.Write(m_fMaxTime);
    rkStream.Write(m_fPhase);
    rkStream.Write(m_fFrequency);
    rkStream.WriteLink(m_pkObject);
    rkStream.WriteLink(m_spkNext);
    // Saving passes the next controller to the stream and applies the same object check as
    // linking.
    rkStream.DeferNextController(this, m_spkNext);
    RefuseObjectFault(rkStream);
}

int Controller::GetMemorySize () const
{
    return Object::GetMemorySize() + (int)(sizeof(Controller) - sizeof(Object));
}

int Controller::GetDiskSize () const
{
    // Counts the repeat mode and the four float settings as five int-sized values, plus two for
    // the links.
    return Object::GetDiskSize() + 5 * (int)sizeof(int) + 2 * (int)sizeof(int);
}

TextTree* Controller::PrintTree () const
{
    // Five text lines: the type line and the four time settings. The repeat mode is not printed.
    TextTree* pkTree = new TextTree(5, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatFloat("min time =", m_fMinTime));
    pkTree->SetText(2, FormatFloat("max time =", m_fMaxTime));
    pkTree->SetText(3, FormatFloat("phase =", m_fPhase));
    pkTree->SetText(4, FormatFloat("frequency =", m_fFrequency));
    pkTree->SetChild(0, Object::PrintTree());
    return pkTree;
}

}
