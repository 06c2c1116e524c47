/*
 * Pick record for a Geometry; the object and fT go straight to PickRecord.
 */
#include "ZylGeometryPickRecord.h"
#include "ZylGeometry.h"

namespace Zyl
{

GeometryPickRecord::GeometryPickRecord (Geometry* pkObject, float fT)
    : PickRecord(pkObject, fT)
{
}

}
