#ifndef BURNABLE_H
#define BURNABLE_H

#include "SceneItem.h"

namespace Zyl
{

class Fire;

// An item that a fire can burn. It knows the one fire burning it, if any;
// that fire knows it as its target, and each side clears the other's link
// when the two part, so neither is left pointing at a destroyed object.
class Burnable : public SceneItem
{
public:
    // A fire still burning the item loses its target.
    virtual ~Burnable ();

    virtual Fire* GetFire () const;
    virtual void SetFire (Fire* pkFire);

    // One burn step, handed the fire manager's step flag of this pass.
    virtual void Burn (bool bStep) = 0;
    virtual bool IsBurnedOut () const = 0;

protected:
    Burnable ();

    Fire* m_pkFire;
};

}

#endif
