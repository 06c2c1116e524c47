#ifndef ZYLBEZIERCYLINDER2_H
#define ZYLBEZIERCYLINDER2_H

#include "ZylBezierCylinder.h"

namespace Zyl
{

// The ruled surface between two quadratic curves: control values 0 to 2
// are curve A, 3 to 5 curve B.
class BezierCylinder2 : public BezierCylinder
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    static constexpr int DEGREE = 2;
    static constexpr int INDEX_QUANTITY = 6;

    // 2^c segments between the curves; takes ownership of the 6 indices.
    BezierCylinder2 (int iCylinderLevel, int* aiIndex);
    virtual ~BezierCylinder2 ();

    virtual void Tessellate (int iLevel, const Vector3* akControlPoint,
        const ColorRGB* akControlColor, const Vector2* akControlTexture, TriMesh* pkMesh,
        int& riVertexStart, int& riTriangleStart) const override;

protected:
    // For the factory: the record fills the patch.
    BezierCylinder2 ();
};

}

#endif
