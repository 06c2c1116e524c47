#ifndef ZYLFITS_H
#define ZYLFITS_H

#include "ZylCapsule.h"
#include "ZylOrientedBox.h"
#include "ZylSphere.h"
#include "ZylSweptRectangle.h"

namespace Zyl
{

// Shapes fitted to a flagged subset of iQuantity points: a point takes part
// when its flag byte is non-zero. Each fit returns false when iQuantity <= 0
// or no point is flagged; FitGaussian and FitLine have then set the centre
// or origin to zero and nothing else, FitBoxToPoints the box's centre, and
// the other fits leave their shape unchanged.

// The mean and the principal axes, least spread first, with the variances
// along them in increasing order.
bool FitGaussian (int iQuantity, const Vector3* akPoint, const unsigned char* aucFlag,
    Vector3& rkCenter, Vector3 akAxis[3], float afVariance[3]);

// The least-squares line by orthogonal distances: through the mean, along
// the unit direction of most spread.
bool FitLine (int iQuantity, const Vector3* akPoint, const unsigned char* aucFlag,
    Vector3& rkOrigin, Vector3& rkDirection);

// About the mean, out to the farthest point.
bool FitSphereAverage (int iQuantity, const Vector3* akPoint, const unsigned char* aucFlag,
    Sphere& rkSphere);

// On the Gaussian axes, just enclosing the points.
bool FitBoxToPoints (int iQuantity, const Vector3* akPoint, const unsigned char* aucFlag,
    OrientedBox& rkBox);

// About the fitted line, the radius the farthest point's distance from it
// and the segment as short as the end caps allow.
bool FitCapsuleToPoints (int iQuantity, const Vector3* akPoint, const unsigned char* aucFlag,
    Capsule& rkCapsule);

// The radius half the thickness across the plane of most spread, the
// rectangle in that plane on the Gaussian axes, shrunk as far as the round
// edges and corners allow.
bool FitSweptRectangle (int iQuantity, const Vector3* akPoint, const unsigned char* aucFlag,
    SweptRectangle& rkSweptRectangle);

}

#endif
