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

    Object* GetObject () const { return m_pkObject; }
    // The controlled object is dying: the controller, which may outlive it,
    // no longer refers to it.
    void ForgetObject () { m_pkObject = nullptr; }
    // Whether the counted links among controllers (each controller's next
    // and the head of its own list) lead from this controller to the object.
    bool Reaches (const Object* pkObject) const;
    Controller* GetNext () const { return m_spkNext; }
    void SetNext (Controller* pkNext) { m_spkNext = pkNext; }

    RepeatMode& Repeat () { return m_eRepeat; }
    float& MinTime () { return m_fMinTime; }
    float& MaxTime () { return m_fMaxTime; }
    float& Phase () { return m_fPhase; }
    float& Frequency () { return m_fFrequency; }
    bool& Active () { return m_bActive; }

protected:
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
