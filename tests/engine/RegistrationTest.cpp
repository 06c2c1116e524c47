/*
 * Checks that looking up each listed engine type name in FactoryMap yields a factory, and whether
 * that factory is the shared NullFactory or some other function. A second test shows that
 * registering a name that is already present does not grow the map: it keeps one entry per name.
 */
#include "ZylFactoryMap.h"
#include <gtest/gtest.h>

using namespace Zyl;

TEST(FactoryMap, EveryClassIsRegisteredWithItsKindOfFactory)
{
    // bNull is true for names expected to map to FactoryMap::NullFactory and false for names whose
    // factory must be some other function.
    struct Entry { const char* acName; bool bNull; };
    const Entry akEntries[] = {
        { "TavObject", true },
        { "TavController", true },
        { "TavSpatial", true },
        { "TavNode", false },
        { "TavBillboardNode", false },
        { "TavSwitchNode", false },
        { "TavDlodNode", false },
        { "TavCameraNode", false },
        { "TavLightNode", false },
        { "TavScreenPolygon", false },
        { "TavGeometry", true },
        { "TavTriMesh", false },
        { "TavClodMesh", false },
        { "TavBezierPatch", true },
        { "TavBezierTriangle", true },
        { "TavBezierTriangle2", false },
        { "TavBezierTriangle3", false },
        { "TavBezierRectangle", true },
        { "TavBezierRectangle2", false },
        { "TavBezierRectangle3", false },
        { "TavBezierCylinder", true },
        { "TavBezierCylinder2", false },
        { "TavBezierCylinder3", false },
        { "TavBezierMesh", false },
        { "TavParticles", false },
        { "TavParticleController", false },
        { "TavPointController", false },
        { "TavIKController", false },
        { "TavIKGoal", false },
        { "TavIKJoint", false },
        { "TavKeyframeController", false },
        { "TavMorphController", false },
        { "TavSkinController", false },
        { "TavPolyline", false },
        { "TavPolypoint", false },
        { "TavRenderState", true },
        { "TavAlphaState", false },
        { "TavCullState", false },
        { "TavDitherState", false },
        { "TavFogState", false },
        { "TavLightState", false },
        { "TavMaterialState", false },
        { "TavPolygonOffsetState", false },
        { "TavShadeState", false },
        { "TavTextureState", false },
        { "TavVertexColorState", false },
        { "TavWireframeState", false },
        { "TavZBufferState", false },
        { "TavLight", true },
        { "TavAmbientLight", false },
        { "TavDirectionalLight", false },
        { "TavPointLight", false },
        { "TavSpotLight", false },
        { "TavShaderConst", true },
        { "TavShaderConstants", true },
        { "TavShader", true },
        { "TavPixelShader", true },
        { "TavVertexShader", true },
        { "TavCamera", false },
        { "TavImage", false },
        { "TavTexture", false },
        { "TavTerrainPage", false },
        { "TavBspNode", false },
        { "TavBspTree", false },
        { "TavConvexRegion", false },
        { "TavConvexRegionManager", false },
        { "TavPortal", false },
        { "TavBumpMap", false },
        { "TavGlossMap", false },
        { "TavPlanarReflection", false },
        { "TavPlanarShadow", false },
    };
    for (const Entry& rkEntry : akEntries)
    {
        Factory oFactory = FactoryMap::Find(rkEntry.acName);
        // A name missing from the map gives nullptr, and the assert ends the test here. Without
        // it, the comparison below would only report that the factory is not NullFactory.
        ASSERT_NE(nullptr, oFactory) << rkEntry.acName;
        EXPECT_EQ(rkEntry.bNull, oFactory == &FactoryMap::NullFactory) << rkEntry.acName;
    }
}

TEST(FactoryMap, RegisteringAgainKeepsOneEntry)
{
    // TavObject is registered again with the NullFactory the table above expects for it, so
    // repeating the call leaves other tests' lookups unchanged. If duplicates were kept, forty
    // calls would add forty entries.
    size_t uiSize = FactoryMap::GetMap().size();
    for (int i = 0; i < 40; i++)
        FactoryMap::Register("TavObject", &FactoryMap::NullFactory);
    EXPECT_EQ(uiSize, FactoryMap::GetMap().size());
}
