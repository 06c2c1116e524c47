#ifndef ZYLOPENGLSETTER_H
#define ZYLOPENGLSETTER_H

#include <GL/gl.h>
#include <cstddef>

namespace Zyl
{

// What the state setters share: the mapping from a render state's
// enumeration to GL constants (fixed tables laid out in the enumeration's
// order), GL's exponent limit and the switching of a capability.
class OpenGLSetter
{
public:
    // The depth comparison and the alpha test share their order.
    static constexpr GLenum COMPARE[8] = {
        GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL,
        GL_ALWAYS
    };

    // GL refuses a specular or spot exponent above this (and below 0),
    // keeping the previous one.
    static constexpr float MAX_EXPONENT = 128.0f;

    // The GL constant of an enumeration value. A state field can hold any
    // int (stream records store enumerations unchecked, code can cast), so
    // a value outside the table is refused rather than read past its end;
    // the setter then leaves the GL state that value would have set as it
    // was.
    template <class Enum, std::size_t N>
    static bool LookUp (const GLenum (&aeTable)[N], Enum eValue, GLenum& reGL)
    {
        static_assert(N == (std::size_t)Enum::QUANTITY, "a GL constant for every value");
        int iIndex = (int)eValue;
        if (iIndex < 0 || iIndex >= (int)N)
            return false;
        reGL = aeTable[iIndex];
        return true;
    }

    static void Enable (GLenum eCapability, bool bEnable)
    {
        if (bEnable)
            glEnable(eCapability);
        else
            glDisable(eCapability);
    }
};

}

#endif
