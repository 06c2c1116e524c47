#ifndef ZYLBEZIERRECTANGLE3_H
#define ZYLBEZIERRECTANGLE3_H

#include "ZylBezierRectangle.h"

namespace Zyl
{

// The bicubic rectangle patch: a 4 x 4 net of control values.
class BezierRectangle3 : public BezierRectangle
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    static constexpr int DEGREE = 3;
    static constexpr int INDEX_QUANTITY = 16;

    // Takes ownership of the 16 indices, row after row (v = 0 first).
    BezierRectangle3 (int* aiIndex);
    virtual ~BezierRectangle3 ();

    virtual void Tessellate (int iLevel, const Vector3* akControlPoint,
        const ColorRGB* akControlColor, const Vector2* akControlTexture, TriMesh* pkMesh,
        int& riVertexStart, int& riTriangleStart) const override;

protected:
    // For the factory: the record fills the patch.
    BezierRectangle3 ();
};

}

#endif
