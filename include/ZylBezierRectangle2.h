#ifndef ZYLBEZIERRECTANGLE2_H
#define ZYLBEZIERRECTANGLE2_H

#include "ZylBezierRectangle.h"

namespace Zyl
{

// The biquadratic rectangle patch: a 3 x 3 net of control values.
class BezierRectangle2 : public BezierRectangle
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    static constexpr int DEGREE = 2;
    static constexpr int INDEX_QUANTITY = 9;

    // Takes ownership of the 9 indices, row after row (v = 0 first).
    BezierRectangle2 (int* aiIndex);
    virtual ~BezierRectangle2 ();

    virtual void Tessellate (int iLevel, const Vector3* akControlPoint,
        const ColorRGB* akControlColor, const Vector2* akControlTexture, TriMesh* pkMesh,
        int& riVertexStart, int& riTriangleStart) const override;

protected:
    // For the factory: the record fills the patch.
    BezierRectangle2 ();
};

}

#endif
