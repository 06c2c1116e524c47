#ifndef ZYLBEZIERCYLINDER3_H
#define ZYLBEZIERCYLINDER3_H

#include "ZylBezierCylinder.h"

namespace Zyl
{

// The ruled surface between two cubic curves: control values 0 to 3 are
// curve A, 4 to 7 curve B.
class BezierCylinder3 : public BezierCylinder
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    static constexpr int DEGREE = 3;
    static constexpr int INDEX_QUANTITY = 8;

    // 2^c segments between the curves; takes ownership of the 8 indices.
    BezierCylinder3 (int iCylinderLevel, int* aiIndex);
    virtual ~BezierCylinder3 ();

    virtual void Tessellate (int iLevel, const Vector3* akControlPoint,
        const ColorRGB* akControlColor, const Vector2* akControlTexture, TriMesh* pkMesh,
        int& riVertexStart, int& riTriangleStart) const override;

protected:
    // For the factory: the record fills the patch.
    BezierCylinder3 ();
};

}

#endif
