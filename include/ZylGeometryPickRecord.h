#ifndef ZYLGEOMETRYPICKRECORD_H
#define ZYLGEOMETRYPICKRECORD_H

#include "ZylPickRecord.h"

namespace Zyl
{

class Geometry;

// The pick record of a piece of geometry.
class GeometryPickRecord : public PickRecord
{
public:
    GeometryPickRecord (Geometry* pkObject, float fT);
};

}

#endif
