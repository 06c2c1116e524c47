#include "Burnable.h"
#include "Fire.h"

namespace Zyl
{

Burnable::Burnable ()
    : m_pkFire(nullptr)
{
}

Burnable::~Burnable ()
{
    // In play a tree outlives every fire; at teardown the owners may go in
    // either order, and the fire must not keep a link to a destroyed tree.
    if (m_pkFire)
        m_pkFire->ReleaseTarget();
}

Fire* Burnable::GetFire () const
{
    return m_pkFire;
}

void Burnable::SetFire (Fire* pkFire)
{
    m_pkFire = pkFire;
}

}
