#ifndef ZYLPICKRECORD_H
#define ZYLPICKRECORD_H

#include "ZylSmartPointer.h"

namespace Zyl
{

class Spatial;

// What a pick ray reports for one element it hits: the element and the ray
// parameter of the hit. Records are handed to the caller, who deletes them;
// deleting a record releases its element.
class PickRecord
{
public:
    PickRecord (Spatial* pkObject, float fT);
    virtual ~PickRecord ();

    SmartPointer<Spatial> m_spkObject;
    float m_fT;
};

}

#endif
