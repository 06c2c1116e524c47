#ifndef ZYLCONTROLLER_H
#define ZYLCONTROLLER_H

#include "ZylObject.h"

namespace Zyl
{

// Changes an object over time. Controllers hang in a list on the object they
// drive; the base fixes the list links, the activity flag and the mapping
// from application time to the controller's own time.
class Controller : public Object
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    // The longest run of controllers a stream may link from one object,
    // through its list and the lists of its controllers' own controllers.
    // The name searches recurse along a list and from a controller to its
    // object, so a stream must not choose the length; as with node depth, a
    // thousand is far beyond what any scene holds (a few controllers an
    // object) and well inside the stack. Release and registration run in
    // loops and take lists of any length and nesting.
    static constexpr int MAX_STREAM_CHAIN = 1000;

    // Any value other than CLAMP and WRAP behaves as BOUNCE.
    enum RepeatMode
    {
        CLAMP = 0,
        WRAP = 1,
        BOUNCE = 2
    };

    Controller ();
    virtual ~Controller ();

    virtual Object* FindByName (const char* acName) override;
    virtual void CollectByName (const char* acName, std::vector<Object*>& rkObjects) override;

    // Slot 11: the controlled object (a plain pointer, not counted).
    virtual void SetObject (Object* pkObject);
    // Slot 12: true when the controller has set its object's world transform
    // itself, so that it is not derived from the parent in that pass.
    virtual bool Update (float fAppTime) = 0;

    float MapTime (float fAppTime) const;

    // The steps one update takes on account of values that no bytes of the
    // controller's own record pay for, which a stream bounds (see
    // Stream::MAX_UPDATE_STEPS); 0 where the record pays for all the work.
    virtual long long GetUpdateSteps () const;

    Object* GetObject () const { return m_pkObject; }
    // The controlled object is dying: the controller, which may outlive it,
    // is left as controlling no object leaves it, so that it keeps nothing
    // sized by the object it lost.
    void ForgetObject () { SetObject(nullptr); }
    Controller* GetNext () const { return m_spkNext; }
    void SetNext (Controller* pkNext) { m_spkNext = pkNext; }

    RepeatMode& Repeat () { return m_eRepeat; }
    float& MinTime () { return m_fMinTime; }
    float& MaxTime () { return m_fMaxTime; }
    float& Phase () { return m_fPhase; }
    float& Frequency () { return m_fFrequency; }
    bool& Active () { return m_bActive; }

protected:
    // What makes the record refused: an object the class cannot control, or
    // arrays sized by another object than the one it has (null when none).
    // The load refuses it once the links are resolved and saving refuses it
    // too, so that saved bytes always load.
    virtual const char* GetObjectFault () const;
    void RefuseObjectFault (Stream& rkStream) const;

    RepeatMode m_eRepeat;
    float m_fMinTime;
    float m_fMaxTime;
    float m_fPhase;
    float m_fFrequency;
    Object* m_pkObject;
    SmartPointer<Controller> m_spkNext;
    bool m_bActive;
};

}

#endif
