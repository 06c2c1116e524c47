#ifndef ZYLBEZIERTRIANGLE2_H
#define ZYLBEZIERTRIANGLE2_H

#include "ZylBezierTriangle.h"

namespace Zyl
{

// The quadratic triangle patch: 6 control values in rows of 3, 2 and 1.
class BezierTriangle2 : public BezierTriangle
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    static constexpr int DEGREE = 2;
    static constexpr int INDEX_QUANTITY = 6;

    // Takes ownership of the 6 indices, row after row.
    BezierTriangle2 (int* aiIndex);
    virtual ~BezierTriangle2 ();

    virtual void Tessellate (int iLevel, const Vector3* akControlPoint,
        const ColorRGB* akControlColor, const Vector2* akControlTexture, TriMesh* pkMesh,
        int& riVertexStart, int& riTriangleStart) const override;

protected:
    // For the factory: the record fills the patch.
    BezierTriangle2 ();
};

}

#endif
