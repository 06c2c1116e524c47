#ifndef ZYLSHADERCONSTANTS_H
#define ZYLSHADERCONSTANTS_H

#include "ZylShaderConst.h"
#include <vector>

namespace Zyl
{

// The list of constants one geometry loads for one of its shaders. A list
// built from a template shares the template's ShaderConst objects. Only the
// Object part is streamed, and the list prints no tree.
class ShaderConstants : public Object
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    ShaderConstants ();
    // Shares the template's constants; a null template gives an empty list.
    explicit ShaderConstants (const ShaderConstants* pkTemplate);
    virtual ~ShaderConstants ();

    // Appends a constant (null is ignored).
    void AddConstant (ShaderConst* pkConstant);

    int GetQuantity () const { return (int)m_kConstants.size(); }
    // Null for an index outside the list.
    SmartPointer<ShaderConst> GetConstant (int i) const;

protected:
    std::vector<SmartPointer<ShaderConst>> m_kConstants;
};

}

#endif
