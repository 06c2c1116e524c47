/*
 * Tests how Particles turns each particle centre into a camera-facing quad in its TriMesh, and how
 * ParticleController moves, turns and resizes the whole system and each active particle over time.
 * Quad tests build particles, give them world transforms through a Node, call GenerateQuads or
 * Draw with a RecordingRenderer, and compare the mesh corners with camera offsets scaled by each
 * particle's size. Stream tests save and reload objects, or hand-build records with the
 * PointSetRecords helpers, to check clamping of loaded counts, older record layouts and which
 * controller records load. The sample blocks at the top supply built objects under a type name and
 * a label.
 */
#include "PointSetRecords.h"
#include "RecordingRenderer.h"
#include "SceneFixtures.h"
#include "StreamSamples.h"
#include "ZylMath.h"
#include "ZylNode.h"
#include "ZylParticleController.h"
#include "ZylParticles.h"
#include "ZylPolypoint.h"
#include "ZylTextTree.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

using namespace Zyl;

namespace
{

// Compares the three components one by one with a tolerance of 1e-5, so rounding from rotations
// and normalising does not fail a check; each failure names the label and the component index.
void ExpectVectorNear (const Vector3& rkExpected, const Vector3& rkActual, const char* acWhat)
{
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(rkExpected[i], rkActual[i], 1e-5f) << acWhat << " [" << i << "]";
}

// Rotation axes in these tests pass through here so that they have unit length, e.g. (1, 2, 3)
// becomes about (0.267, 0.535, 0.802).
Vector3 Unit (float fX, float fY, float fZ)
{
    Vector3 kVector(fX, fY, fZ);
    kVector.Normalize();
    return kVector;
}

// Particles i at (i, 0, 0) of size i + 1, with normals UNIT_Z and colours
// (i, 0, 1) when asked.
Particles* MakeParticles (int iQuantity, bool bNormals = false, bool bColors = false,
    bool bTexture0 = false)
{
    // Sizes start at 1 rather than 0, so every quad has corners apart from its centre; particle 2,
    // for example, has size 3.
    Vector3* akCentre = new Vector3[iQuantity];
    float* afSize = new float[iQuantity];
    for (int i = 0; i < iQuantity; i++)
    {
        akCentre[i] = Vector3((float)i, 0.0f, 0.0f);
        afSize[i] = (float)(i + 1);
    }
    // Normal and colour arrays stay null unless asked for, which the constructor must accept; the
    // texture0 flag is passed straight through.
    Vector3* akNormal = bNormals ? new Vector3[iQuantity] : nullptr;
    ColorRGB* akColor = bColors ? new ColorRGB[iQuantity] : nullptr;
    for (int i = 0; i < iQuantity; i++)
    {
        if (akNormal)
            akNormal[i] = Vector3::UNIT_Z;
        if (akColor)
            akColor[i] = ColorRGB((float)i, 0.0f, 1.0f);
    }
    return new Particles(iQuantity, akCentre, akNormal, akColor, afSize, bTexture0);
}

// A camera whose frame is the rotation's columns (left, up, direction).
Camera* MakeTurnedCamera (const Vector3& rkAxis, float fAngle)
{
    Camera* pkCamera = new Camera;
    // The camera sits 10 units back along -Z, and only its frame changes with the axis and angle.
    pkCamera->SetFrame(Vector3(0.0f, 0.0f, -10.0f), Matrix3(rkAxis, fAngle));
    return pkCamera;
}

// The corner offsets of a unit quad in the world: bottom right, top right,
// top left, bottom left as the camera sees them.
std::vector<Vector3> CornerOffsets (const Camera& rkCamera)
{
    const Vector3& rkUp = rkCamera.GetUp();
    const Vector3& rkLeft = rkCamera.GetLeft();
    // With left +X and up +Y these are (-1,-1,0), (-1,1,0), (1,1,0) and (1,-1,0); callers scale
    // them by a particle's size and add its centre.
    return { -(rkUp + rkLeft), rkUp - rkLeft, rkUp + rkLeft, -(rkUp - rkLeft) };
}

// A controller whose own time is the application time, from 0 to 100.
template <class T>
T* MakeController ()
{
    T* pkController = new T;
    pkController->MaxTime() = 100.0f;
    return pkController;
}

// On a failed load this records a non-fatal failure carrying the stream's error and returns null,
// so the caller's ASSERT_NE ends the test; otherwise it returns the first top-level object.
Object* LoadTop (Stream& rkStream, const StreamBytes& rkBytes)
{
    if (!rkStream.Load(rkBytes.Data(), rkBytes.Size()))
    {
        ADD_FAILURE() << rkStream.GetError();
        return nullptr;
    }
    return rkStream.GetObjectAt(0);
}

}

// Every field holds a value other than its default: normals, colours and texture0 are present,
// only 2 of 3 particles are active, and the size adjust is 0.75.
ZYL_STREAM_SAMPLE("TavParticles", "coloured, textured, partly active", [] {
    SmartPointer<Particles> spkParticles = MakeParticles(3, true, true, true);
    spkParticles->SetName("puffs");
    spkParticles->SetActiveQuantity(2);
    spkParticles->SizeAdjust() = 0.75f;
    return SmartPointer<Object>(spkParticles);
})

ZYL_STREAM_SAMPLE("TavParticles", "empty", [] {
    // Zero particles with every array null, texture0 off and the texture1, texture2, texture3 and
    // bump flags on, matching the flag order the constructor takes.
    return SmartPointer<Object>(new Particles(0, nullptr, nullptr, nullptr, nullptr, false,
        true, true, true, true));
})

// A controller holds its object by a plain pointer, so the particles come
// first and carry the controller with them.
ZYL_STREAM_SAMPLE("TavParticles", "driven by a controller", [] {
    SmartPointer<Particles> spkParticles = MakeParticles(2);
    ParticleController* pkController = new ParticleController;
    spkParticles->AttachController(pkController);
    // The point arrays are indexed only after attaching, and indices 0 and 1 fit the two
    // particles.
    pkController->SystemLinearSpeed() = 2.0f;
    pkController->SystemAngularAxis() = Vector3::UNIT_X;
    pkController->SystemSizeChange() = -0.5f;
    pkController->PointLinearSpeed()[1] = 3.0f;
    pkController->PointAngularAxis()[0] = Vector3::UNIT_Y;
    pkController->PointSizeChange()[1] = 0.25f;
    return SmartPointer<Object>(spkParticles);
})

ZYL_STREAM_SAMPLE("TavParticleController", "without particles", [] {
    // One non-zero system value, so the record differs from an all-default controller.
    SmartPointer<ParticleController> spkController = new ParticleController;
    spkController->SystemAngularSpeed() = 1.5f;
    return SmartPointer<Object>(spkController);
})

TEST(Particles, QuadsFaceTheCameraUnderARotatedParent)
{
    // The parent's skewed rotation and translation and the child's own transform together make the
    // world rotation unlike any axis turn.
    SmartPointer<Node> spkParent = new Node(1, 1);
    spkParent->LocalRotate() = Matrix3(Unit(1.0f, 2.0f, 3.0f), 0.9f);
    spkParent->LocalTranslate() = Vector3(5.0f, -2.0f, 1.0f);
    SmartPointer<Particles> spkParticles = MakeParticles(2);
    spkParticles->LocalRotate() = Matrix3(Vector3::UNIT_X, 0.4f);
    spkParticles->LocalTranslate() = Vector3(0.0f, 1.0f, 0.0f);
    spkParent->AddChild(spkParticles);
    spkParent->UpdateSpatial(0.0f, true);
    // The camera turns about a skewed axis too, so no corner offset lines up with a coordinate
    // axis.
    SmartPointer<Camera> spkCamera = MakeTurnedCamera(Unit(-1.0f, 1.0f, 0.5f), 1.3f);

    const Matrix3& rkRotate = spkParticles->WorldRotate();
    const Vector3& rkTranslate = spkParticles->WorldTranslate();
    std::vector<Vector3> kOffsets = CornerOffsets(*spkCamera);
    // Adjust 0 collapses all four corners of each quad onto its centre, and 0.5 halves each size.
    for (float fAdjust : { 0.5f, 0.0f })
    {
        spkParticles->SizeAdjust() = fAdjust;
        spkParticles->GenerateQuads(*spkCamera);
        // Stored corners are mapped by the particles' world rotation and translation only, so they
        // lie in the particles' own space.
        const Vector3* akCorner = spkParticles->Mesh()->Vertices();
        for (int i = 0; i < 2; i++)
        {
            // Particle i owns mesh vertices 4i to 4i+3; particle 1's centre (1,0,0) is taken to
            // the world the same way as its corners.
            Vector3 kCentre = rkRotate * spkParticles->Vertices()[i] + rkTranslate;
            // Particle 1 has size 2, so with adjust 0.5 its corners lie 1 unit of offset from its
            // centre.
            float fSize = spkParticles->Sizes()[i] * fAdjust;
            for (int c = 0; c < 4; c++)
            {
                SCOPED_TRACE(testing::Message() << "adjust " << fAdjust << " particle " << i
                    << " corner " << c);
                // The world corner must be the world centre plus the camera's offset scaled by
                // size, whatever the parent's rotation.
                ExpectVectorNear(kCentre + fSize * kOffsets[c],
                    rkRotate * akCorner[4 * i + c] + rkTranslate, "world corner");
            }
        }
    }
}

TEST(Particles, OnlyTheActiveQuadsArePlaced)
{
    SmartPointer<Particles> spkParticles = MakeParticles(3);
    SmartPointer<Camera> spkFirst = MakeWideCamera();
    SmartPointer<Camera> spkSecond = MakeTurnedCamera(Vector3::UNIT_Z, 0.7f);
    spkParticles->GenerateQuads(*spkFirst);
    // Snapshot of all twelve corners placed for the first camera.
    std::vector<Vector3> kBefore(spkParticles->Mesh()->Vertices(),
        spkParticles->Mesh()->Vertices() + 12);

    spkParticles->SetActiveQuantity(1);
    // Only particle 0 is active now, so only vertices 0 to 3 should follow the second camera.
    spkParticles->GenerateQuads(*spkSecond);

    const Vector3* akCorner = spkParticles->Mesh()->Vertices();
    std::vector<Vector3> kOffsets = CornerOffsets(*spkSecond);
    // Particle 0 sits at the origin with size 1, so its corners equal the bare offsets.
    for (int c = 0; c < 4; c++)
        ExpectVectorNear(kOffsets[c], akCorner[c], "placed corner");
    // The inactive particles' corners keep the positions from the first camera.
    for (int v = 4; v < 12; v++)
        ExpectVectorNear(kBefore[v], akCorner[v], "corner left alone");
    // Lowering the active count leaves the mesh at four vertices and two triangles per particle.
    EXPECT_EQ(12, spkParticles->Mesh()->VertexQuantity());
    EXPECT_EQ(6, spkParticles->Mesh()->TriangleQuantity());
}

TEST(Particles, ActiveQuantityStaysWithinTheParticles)
{
    SmartPointer<Particles> spkParticles = MakeParticles(3);
    EXPECT_EQ(3, spkParticles->ActiveQuantity());
    // Pairs of requested and expected counts for three particles: -4 clamps to 0 and 7 clamps to
    // 3.
    const int aaiCases[][2] = { { 2, 2 }, { -4, 0 }, { 7, 3 }, { 0, 0 } };
    for (const int* aiCase : aaiCases)
    {
        spkParticles->SetActiveQuantity(aiCase[0]);
        EXPECT_EQ(aiCase[1], spkParticles->ActiveQuantity()) << "set to " << aiCase[0];
    }
}

TEST(Particles, QuadMeshCarriesCornersAttributesAndTheFlaggedTextures)
{
    // Flags in constructor order: texture 0, 1, 2, 3 and bump.
    struct Case { bool abFlag[5]; };
    const Case akCases[] = {
        { { false, false, false, false, false } },
        { { true, false, false, false, false } },
        { { false, true, false, true, true } },
    };
    // Texture coordinates of the four corners, repeated for each quad, so vertex 6 takes (1, 1).
    const Vector2 akCorner[4] = {
        Vector2(0.0f, 0.0f), Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f), Vector2(1.0f, 0.0f) };

    for (const Case& rkCase : akCases)
    {
        const bool* abFlag = rkCase.abFlag;
        // Both sizes are 1 and no quads are generated yet, so every corner still sits at its
        // particle's centre.
        Vector3* akCentre = new Vector3[2] { Vector3(1.0f, 2.0f, 3.0f), Vector3(4.0f, 5.0f, 6.0f) };
        Vector3* akNormal = new Vector3[2] { Vector3::UNIT_X, Vector3::UNIT_Y };
        ColorRGB* akColor = new ColorRGB[2] { ColorRGB(1.0f, 0.0f, 0.0f), ColorRGB(0.0f, 0.0f, 1.0f) };
        SmartPointer<Particles> spkParticles = new Particles(2, akCentre, akNormal, akColor,
            new float[2] { 1.0f, 1.0f }, abFlag[0], abFlag[1], abFlag[2], abFlag[3], abFlag[4]);
        TriMesh* pkMesh = spkParticles->Mesh();
        ASSERT_EQ(8, pkMesh->VertexQuantity());

        const Vector2* aakTexture[5] = { pkMesh->Textures0(), pkMesh->Textures1(),
            pkMesh->Textures2(), pkMesh->Textures3(), pkMesh->TexturesBump() };
        for (int u = 0; u < 5; u++)
        {
            // A texture array exists exactly when its flag is set, and the loop below skips the
            // null ones.
            ASSERT_EQ(abFlag[u], aakTexture[u] != nullptr) << "unit " << u;
            for (int v = 0; aakTexture[u] && v < 8; v++)
            {
                EXPECT_EQ(akCorner[v % 4].X(), aakTexture[u][v].X()) << "unit " << u << " vertex " << v;
                EXPECT_EQ(akCorner[v % 4].Y(), aakTexture[u][v].Y()) << "unit " << u << " vertex " << v;
            }
        }
        // Vertex v belongs to particle v / 4, e.g. vertex 5 copies particle 1's centre (4,5,6),
        // normal UNIT_Y and colour; only the blue component is compared.
        for (int v = 0; v < 8; v++)
        {
            ExpectVectorNear(akCentre[v / 4], pkMesh->Vertices()[v], "unplaced corner");
            ExpectVectorNear(akNormal[v / 4], pkMesh->Normals()[v], "corner normal");
            EXPECT_EQ(akColor[v / 4][2], pkMesh->Colors()[v][2]) << "vertex " << v;
        }
        // Two triangles per quad, (0,1,2) and (0,2,3), shifted by 4 for the second quad.
        const int aiTriangles[12] = { 0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7 };
        ASSERT_EQ(4, pkMesh->TriangleQuantity());
        for (int k = 0; k < 12; k++)
            EXPECT_EQ(aiTriangles[k], pkMesh->TriangleIndices()[k]) << "index " << k;
    }
}

TEST(Particles, DrawPlacesTheQuadsAndHandsTheRendererStatesThenTheParticles)
{
    SmartPointer<Node> spkRoot = new Node(1, 1);
    SmartPointer<Particles> spkParticles = MakeParticles(2, true, true);
    spkParticles->LocalTranslate() = Vector3(0.0f, 0.0f, 10.0f);
    spkParticles->LocalRotate() = Matrix3(Vector3::UNIT_Y, 0.3f);
    spkRoot->AddChild(spkParticles);
    spkRoot->UpdateSpatial(0.0f, true);
    spkRoot->UpdateStates(nullptr);
    // As a controller would between draws.
    spkParticles->Colors()[1] = ColorRGB(0.5f, 0.25f, 0.125f);
    spkParticles->Normals()[1] = Vector3::UNIT_X;

    RecordingRenderer kRenderer;
    kRenderer.SetCamera(MakeWideCamera());
    kRenderer.DrawScene(spkRoot);

    // The renderer receives its state settings before DrawParticles, which is the last slot, and
    // DrawParticles gets the particles object itself, once.
    std::vector<std::string> kSlots = kRenderer.Slots();
    ASSERT_FALSE(kSlots.empty());
    EXPECT_EQ("DrawParticles", kSlots.back());
    EXPECT_EQ(12, (int)kRenderer.Slots("Set").size());
    const void* pvParticles = (Particles*)spkParticles;
    EXPECT_EQ(std::vector<const void*>{ pvParticles }, kRenderer.PointersOf("DrawParticles"));

    TriMesh* pkMesh = spkParticles->Mesh();
    // The mesh takes the particles' world rotation, translation and scale, entry by entry.
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(spkParticles->WorldRotate()(i / 3, i % 3), pkMesh->WorldRotate()(i / 3, i % 3));
    ExpectVectorNear(spkParticles->WorldTranslate(), pkMesh->WorldTranslate(), "mesh translate");
    EXPECT_EQ(spkParticles->WorldScale(), pkMesh->WorldScale());

    // The camera looks along +Z with left +X and up +Y.
    Vector3 kTopLeft = spkParticles->Vertices()[1] + 2.0f * (Vector3::UNIT_Y + Vector3::UNIT_X)
        * spkParticles->WorldRotate();
    ExpectVectorNear(kTopLeft, pkMesh->Vertices()[6], "top-left corner of particle 1");
    // Vertices 4 to 7 are particle 1's and carry the colour and normal set after the update.
    for (int v = 4; v < 8; v++)
    {
        EXPECT_EQ(0.125f, pkMesh->Colors()[v][2]) << "vertex " << v;
        ExpectVectorNear(Vector3::UNIT_X, pkMesh->Normals()[v], "recoloured particle's normal");
    }
}

TEST(Particles, PrintTreeListsTheFlagsAndTheSizes)
{
    SmartPointer<Particles> spkParticles = MakeParticles(2, false, false, true);
    spkParticles->SetActiveQuantity(1);
    std::unique_ptr<TextTree> pkTree(spkParticles->PrintTree());
    // Eight lines: the type, the active quantity, the size adjust and one line for each of the
    // five texture flags, from texture0 at index 3 to textureB at index 7.
    ASSERT_EQ(8, pkTree->GetTextCount());
    ASSERT_EQ(2, pkTree->GetChildCount());
    EXPECT_STREQ("TavParticles", pkTree->GetText(0));
    EXPECT_STREQ("active quantity = 1", pkTree->GetText(1));
    EXPECT_STREQ("size adjust = 1.000000", pkTree->GetText(2));
    EXPECT_STREQ("use texture0 = true", pkTree->GetText(3));
    EXPECT_STREQ("use textureB = false", pkTree->GetText(7));
    EXPECT_STREQ("TavGeometry", pkTree->GetChild(0)->GetText(0));
    TextTree* pkSizes = pkTree->GetChild(1);
    ASSERT_EQ(3, pkSizes->GetTextCount());
    EXPECT_STREQ("sizes", pkSizes->GetText(0));
    EXPECT_STREQ("2.000000", pkSizes->GetText(2));
}

TEST(Particles, NewCentresAsAGeometryGetSizesAndQuadsOfTheirOwn)
{
    // Each case gives the starting count and active count, the new count, whether normals and
    // colours come with it, and the expected active count and sizes after the reset.
    struct Case
    {
        const char* acLabel;
        int iParticles;
        int iActive;
        int iNewParticles;      // 0: no centre array
        bool bNewAttributes;    // normals and colours come with the centres
        int iNewActive;
        std::vector<float> kSizes;
    };
    // The particles start at size i + 1; those that stay keep their sizes.
    const Case akCases[] = {
        { "all 8 active, to 2", 8, 8, 2, false, 2, { 1.0f, 2.0f } },
        { "3 of 8 active, to 5", 8, 3, 5, false, 3, { 1.0f, 2.0f, 3.0f, 4.0f, 5.0f } },
        { "all 2 active, to 8 with normals and colours", 2, 2, 8, true, 2,
          { 1.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
        { "all 8 active, to none", 8, 8, 0, false, 0, {} },
    };
    // Each case on its own, so that a failed assertion ends only that case.
    auto oCheck = [] (const Case& rkCase) {
        SmartPointer<Particles> spkParticles = MakeParticles(rkCase.iParticles);
        spkParticles->SetActiveQuantity(rkCase.iActive);
        int n = rkCase.iNewParticles;
        // A new count of 0 passes a null centre array.
        Vector3* akCentre = n > 0 ? new Vector3[(size_t)n] : nullptr;
        for (int i = 0; i < n; i++)
            akCentre[i] = Vector3((float)i, 1.0f, 10.0f);
        // The value-initialised normals and colours are zero vectors and black.
        Vector3* akNormal = rkCase.bNewAttributes ? new Vector3[(size_t)n]() : nullptr;
        ColorRGB* akColor = rkCase.bNewAttributes ? new ColorRGB[(size_t)n]() : nullptr;
        // ResetData is called through the Geometry base, as code holding only a Geometry would
        // call it.
        Geometry& rkGeometry = *spkParticles;
        rkGeometry.ResetData(n, akCentre, akNormal, akColor, nullptr, nullptr, nullptr,
            nullptr, nullptr);

        ASSERT_EQ(n, spkParticles->VertexQuantity());
        EXPECT_EQ(rkCase.iNewActive, spkParticles->ActiveQuantity());
        // The sizes array exists only while there are particles.
        ASSERT_EQ(n > 0, spkParticles->Sizes() != nullptr);
        EXPECT_EQ(rkCase.kSizes, std::vector<float>(spkParticles->Sizes(),
            spkParticles->Sizes() + n));
        TriMesh* pkMesh = spkParticles->Mesh();
        // The mesh is resized to four corners and two triangles per new particle, and has normals
        // and colours only if the reset supplied them.
        ASSERT_EQ(4 * n, pkMesh->VertexQuantity());
        EXPECT_EQ(2 * n, pkMesh->TriangleQuantity());
        EXPECT_EQ(rkCase.bNewAttributes, pkMesh->Normals() != nullptr);
        EXPECT_EQ(rkCase.bNewAttributes, pkMesh->Colors() != nullptr);

        // The camera's up is +Y and its left +X: an active particle's third
        // corner is its centre moved by its size along both.
        RecordingRenderer kRenderer;
        kRenderer.SetCamera(MakeWideCamera());
        spkParticles->Draw(kRenderer);
        EXPECT_EQ(1, kRenderer.Count("DrawParticles"));
        // Only active particles are placed; in the second case particle 4 at (4,1,10) with size 5
        // has its third corner at (9,6,10).
        for (int i = 0; i < rkCase.iNewActive; i++)
        {
            ExpectVectorNear(akCentre[i] + rkCase.kSizes[i] * Vector3(1.0f, 1.0f, 0.0f),
                pkMesh->Vertices()[4 * i + 2], "top-left corner");
        }

        // Saving, loading and saving again must give the same bytes, so the reset state survives a
        // round trip.
        std::vector<char> kBytes = SaveToBytes({ spkParticles });
        ASSERT_FALSE(kBytes.empty());
        Stream kLoaded;
        ASSERT_TRUE(kLoaded.Load(kBytes.data(), (int)kBytes.size())) << kLoaded.GetError();
        Particles* pkLoaded = DynamicCast<Particles>(kLoaded.GetObjectAt(0));
        ASSERT_NE(nullptr, pkLoaded);
        EXPECT_EQ(rkCase.iNewActive, pkLoaded->ActiveQuantity());
        EXPECT_EQ(4 * n, pkLoaded->Mesh()->VertexQuantity());
        EXPECT_TRUE(kBytes == SaveToBytes({ pkLoaded })) << "saved again differs";
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        oCheck(rkCase);
    }
}

TEST(Particles, DrawPlacesOnlyTheQuadsItsMeshHasRoomFor)
{
    // The mesh is handed out and can be given arrays of one quad.
    SmartPointer<Particles> spkParticles = MakeParticles(3, true, true);
    TriMesh* pkMesh = spkParticles->Mesh();
    // The mesh now has room for one quad while all three particles are active.
    pkMesh->ResetData(4, new Vector3[4](), new Vector3[4](), new ColorRGB[4](), nullptr, 2,
        new int[6] { 0, 1, 2, 0, 2, 3 }, nullptr, nullptr, nullptr, nullptr);

    RecordingRenderer kRenderer;
    kRenderer.SetCamera(MakeWideCamera());
    spkParticles->Draw(kRenderer);
    EXPECT_EQ(1, kRenderer.Count("DrawParticles"));
    // Drawing fills only the quad the mesh has room for and does not grow the mesh back; particle
    // 0 at the origin with size 1 puts its third corner at (1,1,0).
    ASSERT_EQ(4, pkMesh->VertexQuantity());
    ExpectVectorNear(Vector3(1.0f, 1.0f, 0.0f), pkMesh->Vertices()[2], "top-left corner");
    ExpectVectorNear(Vector3::UNIT_Z, pkMesh->Normals()[3], "corner normal");
}

TEST(Particles, OlderRecordsLeaveTheLaterTextureFlagsOff)
{
    Vector3* akCentre = new Vector3[1] { Vector3::ZERO };
    // Texture0 is off and the four later flags are on, so the loaded flags below are off only
    // because their bytes are gone.
    SmartPointer<Particles> spkParticles = new Particles(1, akCentre, nullptr, nullptr,
        new float[1] { 1.0f }, false, true, true, true, true);
    std::vector<char> kBytes = SaveToBytes({ spkParticles });
    ASSERT_FALSE(kBytes.empty());
    // The particles' record ends the stream; a 1.3 record lacks its last
    // four flag bytes.
    kBytes.resize(kBytes.size() - 4);
    kBytes[19] = '3';

    Stream kStream;
    ASSERT_TRUE(kStream.Load(kBytes.data(), (int)kBytes.size())) << kStream.GetError();
    Particles* pkLoaded = DynamicCast<Particles>(kStream.GetObjectAt(0));
    ASSERT_NE(nullptr, pkLoaded);
    // With the four flag bytes gone, every later flag loads as off, there is no texture1 array,
    // and the single quad still has four corners.
    EXPECT_FALSE(pkLoaded->UseTexture1() || pkLoaded->UseTexture2() || pkLoaded->UseTexture3()
        || pkLoaded->UseTextureB());
    EXPECT_EQ(nullptr, pkLoaded->Mesh()->Textures1());
    EXPECT_EQ(4, pkLoaded->Mesh()->VertexQuantity());
}

TEST(Particles, LoadedActiveQuantityIsClampedToTheParticles)
{
    // Pairs of stored and expected active counts for a record of three particles: 9 clamps to 3
    // and -5 to 0.
    const int aaiCases[][2] = { { 2, 2 }, { 9, 3 }, { -5, 0 } };
    for (const int* aiCase : aaiCases)
    {
        StreamBytes kBytes;
        kBytes.Header().Top({ 1 }, 1);
        // Link 1, no controller, three vertices, with the active count under test.
        ParticlesRecord(kBytes, 1, 0, 3, aiCase[0]);
        Stream kStream;
        Particles* pkLoaded = DynamicCast<Particles>(LoadTop(kStream, kBytes));
        ASSERT_NE(nullptr, pkLoaded);
        EXPECT_EQ(aiCase[1], pkLoaded->ActiveQuantity()) << "stored " << aiCase[0];
    }
}

TEST(ParticleController, SystemStepGrowsMovesAndTurnsTheWholeSystem)
{
    SmartPointer<Particles> spkParticles = MakeParticles(1);
    SmartPointer<ParticleController> spkController = MakeController<ParticleController>();
    spkParticles->AttachController(spkController);
    spkController->SystemLinearSpeed() = 2.0f;
    spkController->SystemLinearAxis() = Vector3::UNIT_X;
    spkController->SystemAngularSpeed() = Math::HALF_PI;
    spkController->SystemSizeChange() = -1.5f;
    Matrix3 kStart(Vector3::UNIT_Y, 0.5f);
    spkParticles->LocalRotate() = kStart;

    EXPECT_FALSE(spkController->Update(0.5f));
    // The size adjust starts at 1 and changes by -1.5 per unit time, so 0.5 time gives 1 - 0.75 =
    // 0.25; speed 2 along X gives translate (1,0,0).
    EXPECT_FLOAT_EQ(0.25f, spkParticles->SizeAdjust());
    ExpectVectorNear(Vector3(1.0f, 0.0f, 0.0f), spkParticles->LocalTranslate(), "translate");
    // With no axis set, the system turns about Z by HALF_PI * 0.5, applied on the left of the
    // starting rotation.
    Matrix3 kExpected = Matrix3(Vector3::UNIT_Z, Math::HALF_PI * 0.5f) * kStart;
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(kExpected(i / 3, i % 3), spkParticles->LocalRotate()(i / 3, i % 3), 1e-6f);

    // Shrinking further stops at nothing rather than turning the quads over.
    spkController->Update(0.5f);
    // 0.25 - 0.75 would be -0.5, so the adjust is clamped at 0; growing 0.5 for 1.0 time then
    // gives 0.5.
    EXPECT_EQ(0.0f, spkParticles->SizeAdjust());
    spkController->SystemSizeChange() = 0.5f;
    spkController->Update(1.0f);
    EXPECT_FLOAT_EQ(0.5f, spkParticles->SizeAdjust());
}

TEST(ParticleController, PointStepMovesOnlyTheActiveParticles)
{
    SmartPointer<Particles> spkParticles = MakeParticles(3, true);
    // This normal is not unit length, so the step must normalise it even with no turn.
    spkParticles->Normals()[1] = Vector3(0.0f, 3.0f, 4.0f);
    // Particle 2 is inactive and must keep its centre, size and normal although its arrays are
    // set.
    spkParticles->SetActiveQuantity(2);
    SmartPointer<ParticleController> spkController = MakeController<ParticleController>();
    spkParticles->AttachController(spkController);
    for (int i = 0; i < 3; i++)
    {
        spkController->PointLinearSpeed()[i] = 4.0f;
        spkController->PointLinearAxis()[i] = Vector3::UNIT_Y;
        spkController->PointSizeChange()[i] = -1.0f;
        spkController->PointAngularAxis()[i] = Vector3::UNIT_X;
    }
    spkController->PointAngularSpeed()[0] = Math::PI;
    spkController->PointAngularSpeed()[2] = Math::PI;

    spkController->Update(0.5f);

    // After 0.5 time at size change -1: particle 0 goes from 1 to 0.5 and particle 1 from 2 to
    // 1.5; speed 4 along Y moves both up by 2; particle 2 stays put.
    const float afSize[3] = { 0.5f, 1.5f, 3.0f };
    const Vector3 akCentre[3] = { Vector3(0.0f, 2.0f, 0.0f), Vector3(1.0f, 2.0f, 0.0f),
        Vector3(2.0f, 0.0f, 0.0f) };
    // A quarter turn about X takes Z to -Y; no turn keeps the direction,
    // made unit length.
    const Vector3 akNormal[3] = { Vector3(0.0f, -1.0f, 0.0f), Vector3(0.0f, 0.6f, 0.8f),
        Vector3::UNIT_Z };
    for (int i = 0; i < 3; i++)
    {
        SCOPED_TRACE(testing::Message() << "particle " << i);
        EXPECT_FLOAT_EQ(afSize[i], spkParticles->Sizes()[i]);
        ExpectVectorNear(akCentre[i], spkParticles->Vertices()[i], "centre");
        ExpectVectorNear(akNormal[i], spkParticles->Normals()[i], "normal");
    }
}

TEST(ParticleController, InactiveControllerMovesNothing)
{
    SmartPointer<Particles> spkParticles = MakeParticles(1);
    SmartPointer<ParticleController> spkController = MakeController<ParticleController>();
    spkParticles->AttachController(spkController);
    spkController->SystemLinearSpeed() = 1.0f;
    spkController->PointLinearSpeed()[0] = 1.0f;
    // Both a system speed and a point speed are set, so any movement would show.
    spkController->Active() = false;

    EXPECT_FALSE(spkController->Update(1.0f));
    ExpectVectorNear(Vector3::ZERO, spkParticles->LocalTranslate(), "system");
    ExpectVectorNear(Vector3::ZERO, spkParticles->Vertices()[0], "particle");
}

TEST(ParticleController, ObjectSetsTheArraysAndPutsTheSystemAtRest)
{
    SmartPointer<Particles> spkParticles = MakeParticles(4);
    SmartPointer<Polypoint> spkPoints = new Polypoint(1, new Vector3[1] { Vector3::ZERO },
        nullptr, nullptr);
    // Each case gives the object passed to SetObject and the point count expected afterwards: zero
    // for null and for a non-particle Polypoint.
    struct Case { const char* acLabel; Object* pkObject; int iQuantity; };
    const Case akCases[] = {
        { "particles", spkParticles, 4 },
        { "null", nullptr, 0 },
        { "not particles", spkPoints, 0 },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        SmartPointer<ParticleController> spkController = MakeController<ParticleController>();
        // Attaching to the particles first gives point arrays to fill, so the reset below has
        // non-zero values to clear.
        spkController->SetObject(spkParticles);
        spkController->SystemLinearSpeed() = 3.0f;
        spkController->SystemLinearAxis() = Vector3::UNIT_X;
        spkController->SystemSizeChange() = 1.0f;
        spkController->PointLinearSpeed()[0] = 5.0f;

        spkController->SetObject(rkCase.pkObject);
        // Every system value returns to rest with axis UNIT_Z; point arrays are null with no
        // particles, otherwise zeroed with axis UNIT_Z.
        EXPECT_EQ(rkCase.iQuantity, spkController->PointQuantity());
        EXPECT_EQ(0.0f, spkController->SystemLinearSpeed());
        EXPECT_EQ(0.0f, spkController->SystemSizeChange());
        ExpectVectorNear(Vector3::UNIT_Z, spkController->SystemLinearAxis(), "system axis");
        EXPECT_EQ(rkCase.iQuantity == 0, spkController->PointLinearSpeed() == nullptr);
        for (int i = 0; i < rkCase.iQuantity; i++)
        {
            EXPECT_EQ(0.0f, spkController->PointLinearSpeed()[i]);
            EXPECT_EQ(0.0f, spkController->PointSizeChange()[i]);
            ExpectVectorNear(Vector3::UNIT_Z, spkController->PointAngularAxis()[i], "point axis");
        }
        EXPECT_FALSE(spkController->Update(1.0f));
    }
}

TEST(ParticleController, RecordsMustFitTheirParticles)
{
    struct Case
    {
        const char* acLabel;
        std::function<void(StreamBytes&)> oBuild;
        bool bLoads;
    };
    const Case akCases[] = {
        { "arrays as long as the particles", [] (StreamBytes& rkBytes) {
            // Particles at link 1 with three vertices and its controller at link 2; the controller
            // record names object 1 and gives three points.
            rkBytes.Header().Top({ 1 }, 2);
            ParticlesRecord(rkBytes, 1, 2, 3, 3);
            ParticleControllerRecord(rkBytes, 2, 1, 3);
        }, true },
        { "arrays shorter than the particles", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 1 }, 2);
            ParticlesRecord(rkBytes, 1, 2, 3, 3);
            // Two point entries for three particles must fail to load.
            ParticleControllerRecord(rkBytes, 2, 1, 2);
        }, false },
        { "over a polypoint", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 1 }, 2);
            PolypointRecord(rkBytes, 1, 2, 3, 3);
            ParticleControllerRecord(rkBytes, 2, 1, 3);
        }, false },
        { "arrays without particles", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 1);
            // Object 0 means the controller has no particles, so its one point entry cannot fit.
            ParticleControllerRecord(rkBytes, 2, 0, 1);
        }, false },
        { "count past the stream", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 1);
            rkBytes.ControllerRecord("TavParticleController", 2, 0, 0);
            // The same eight leading floats as PointMotionPart writes, then a count with nothing
            // behind it but one float.
            rkBytes.Float(0.0f).Float(0.0f).Float(0.0f).Float(0.0f).Float(1.0f);
            rkBytes.Float(0.0f).Float(0.0f).Float(1.0f).Int(0x20000000).Float(0.0f);
        }, false },
        { "negative count", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 1);
            rkBytes.ControllerRecord("TavParticleController", 2, 0, 0);
            rkBytes.Float(0.0f).Float(0.0f).Float(0.0f).Float(0.0f).Float(1.0f);
            // A count of -1 must fail rather than read backwards.
            rkBytes.Float(0.0f).Float(0.0f).Float(1.0f).Int(-1).Float(0.0f);
        }, false },
        { "version 1.3 with its unused bytes", [] (StreamBytes& rkBytes) {
            // A 1.03 stream leaves out the particles' later flags, and its controller record needs
            // the four-byte gap to load.
            rkBytes.Header("1.03").Top({ 1 }, 2);
            ParticlesRecord(rkBytes, 1, 2, 2, 2, false);
            ParticleControllerRecord(rkBytes, 2, 1, 2, true);
        }, true },
        { "version 1.3 without the unused bytes", [] (StreamBytes& rkBytes) {
            rkBytes.Header("1.03").Top({ 1 }, 2);
            ParticlesRecord(rkBytes, 1, 2, 2, 2, false);
            ParticleControllerRecord(rkBytes, 2, 1, 2, false);
        }, false },
    };
    for (const Case& rkCase : akCases)
    {
        StreamBytes kBytes;
        rkCase.oBuild(kBytes);
        // Each built record either loads or fails as its case expects.
        EXPECT_EQ(rkCase.bLoads, LoadsCleanly(kBytes)) << rkCase.acLabel;
    }
}

TEST(ParticleController, OlderRecordSkipsItsUnusedBytes)
{
    StreamBytes kBytes;
    kBytes.Header("1.03").Top({ 1 }, 2);
    ParticlesRecord(kBytes, 1, 2, 2, 2, false);
    ParticleControllerRecord(kBytes, 2, 1, 2, true);

    Stream kStream;
    Particles* pkParticles = DynamicCast<Particles>(LoadTop(kStream, kBytes));
    ASSERT_NE(nullptr, pkParticles);
    ParticleController* pkController = DynamicCast<ParticleController>(
        pkParticles->GetFirstController());
    ASSERT_NE(nullptr, pkController);
    // Loading skipped the gap bytes: the system size change is 0.5 and both point size changes
    // read as 0.25, not as gap bytes.
    ASSERT_EQ(2, pkController->PointQuantity());
    EXPECT_EQ(0.5f, pkController->SystemSizeChange());
    EXPECT_EQ(0.25f, pkController->PointSizeChange()[0]);
    EXPECT_EQ(0.25f, pkController->PointSizeChange()[1]);
    // The first per-point array of the motion part, all 1.0, is read as the point linear speeds.
    EXPECT_EQ(1.0f, pkController->PointLinearSpeed()[1]);
}
