/*
 * Builds and destroys a pick record that pairs a spatial object with a float.
 */
#include "ZylPickRecord.h"
#include "ZylSpatial.h"

namespace Zyl
{

PickRecord::PickRecord (Spatial* pkObject, float fT)
    : m_spkObject(pkObject), m_fT(fT)
{
}

PickRecord::~PickRecord ()
{
}

}
