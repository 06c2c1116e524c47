#ifndef ZYLBEZIERTRIANGLE3_H
#define ZYLBEZIERTRIANGLE3_H

#include "ZylBezierTriangle.h"

namespace Zyl
{

// The cubic triangle patch: 10 control values in rows of 4, 3, 2 and 1.
class BezierTriangle3 : public BezierTriangle
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    static constexpr int DEGREE = 3;
    static constexpr int INDEX_QUANTITY = 10;

    // Takes ownership of the 10 indices, row after row.
    BezierTriangle3 (int* aiIndex);
    virtual ~BezierTriangle3 ();

    virtual void Tessellate (int iLevel, const Vector3* akControlPoint,
        const ColorRGB* akControlColor, const Vector2* akControlTexture, TriMesh* pkMesh,
        int& riVertexStart, int& riTriangleStart) const override;

protected:
    // For the factory: the record fills the patch.
    BezierTriangle3 ();
};

}

#endif
