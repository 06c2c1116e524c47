// Makes random scenes of every class a stream holds, saves each with the
// engine it is linked with and keeps the bytes of those that this engine
// loads again: the streams that a build saved, which every later build must
// go on loading (EarlierStreamsTest). Built against an earlier build's
// engine (regenerate.sh), it writes that build's streams; it uses no more
// of the engine than every build since those streams has had.
//
//   scene_stream_maker scenes <folder> <first seed> <scenes> <bytes>
//     Saves the scenes of that many seeds from the first one, into the
//     folder (which must exist): a choice of those that loaded again, which
//     together hold every class and every kind of object the scenes make,
//     with more of those a later build might refuse, up to about that many
//     bytes, each as "scene-<seed>", with the raw files of their named
//     images, which the save writes there. Prints what it kept.
//   scene_stream_maker opengl-scenes <folder> <first seed> <scenes> <bytes>
//     The same, each scene with a camera of the OpenGL renderer among its
//     top-level objects, which only programs with that renderer load.
//   scene_stream_maker loads <file>...
//     Prints for each stream file whether it loads: "<file>\tloads" or
//     "<file>\trefused: <why>".
#include "ClodFan.h"
#include "RandomPicks.h"
#include "SceneObjects.h"
#include "ZylAlphaState.h"
#include "ZylAmbientLight.h"
#include "ZylBezierCylinder2.h"
#include "ZylBezierCylinder3.h"
#include "ZylBezierMesh.h"
#include "ZylBezierRectangle2.h"
#include "ZylBezierRectangle3.h"
#include "ZylBezierTriangle2.h"
#include "ZylBezierTriangle3.h"
#include "ZylBillboardNode.h"
#include "ZylBspTree.h"
#include "ZylBumpMap.h"
#include "ZylCameraNode.h"
#include "ZylClodMesh.h"
#include "ZylConvexRegion.h"
#include "ZylConvexRegionManager.h"
#include "ZylCullState.h"
#include "ZylDirectionalLight.h"
#include "ZylDitherState.h"
#include "ZylDlodNode.h"
#include "ZylFogState.h"
#include "ZylGlossMap.h"
#include "ZylIKController.h"
#include "ZylIKGoal.h"
#include "ZylIKJoint.h"
#include "ZylImage.h"
#include "ZylKeyframeController.h"
#include "ZylLightNode.h"
#include "ZylLightState.h"
#include "ZylMaterialState.h"
#include "ZylMorphController.h"
#include "ZylOpenGLCamera.h"
#include "ZylParticleController.h"
#include "ZylParticles.h"
#include "ZylPlanarReflection.h"
#include "ZylPlanarShadow.h"
#include "ZylPointController.h"
#include "ZylPointLight.h"
#include "ZylPolygonOffsetState.h"
#include "ZylPolyline.h"
#include "ZylPolypoint.h"
#include "ZylPortal.h"
#include "ZylScreenPolygon.h"
#include "ZylShadeState.h"
#include "ZylSkinController.h"
#include "ZylSpotLight.h"
#include "ZylStream.h"
#include "ZylSwitchNode.h"
#include "ZylTerrainPage.h"
#include "ZylTexture.h"
#include "ZylTextureState.h"
#include "ZylVertexColorState.h"
#include "ZylWireframeState.h"
#include "ZylZBufferState.h"
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Zyl;

namespace
{

// The kinds of object a later build might refuse, which the choice of
// streams takes more of.
const char* const MORPH_OVER_BEZIER_MESH = "morph controller over a Bezier mesh";
// Geometry with no vertices that is neither a Bezier mesh nor a TriMesh falls under this kind in
// MorphKind.
const char* const MORPH_OVER_EMPTY_POINTS = "morph controller over an empty point set";
const char* const MORPH_OVER_EMPTY_MESH = "morph controller over a mesh without vertices";
const char* const MORPH_OF_NO_OBJECT = "morph controller of no object, with targets";
const char* const NAMED_IMAGE = "image named, its pixels in a file";
const char* const UNNAMED_IMAGE = "image unnamed, its pixels in the stream";

// A random scene of every class that a stream holds, built through public
// calls as a program builds one: trees of nodes of every kind, geometry of
// every kind (Bezier meshes, empty point sets and meshes without vertices
// too), controllers of every kind over it, render states of every kind,
// effect nodes holding objects, rooms with doorways into rooms, and objects
// held by nothing but the top-level list.
class RandomScene : private RandomPicks, private SceneObjects
{
public:
    // With bOpenGLCamera, a camera of the OpenGL renderer is among the
    // top-level objects.
    RandomScene (unsigned int uiSeed, bool bOpenGLCamera)
        : RandomPicks(uiSeed), m_uiSeed(uiSeed), m_bOpenGLCamera(bOpenGLCamera)
    {
        // This node becomes m_kAll[0], the first root that TopLevel always puts first.
        Keep(new Node(1, 1));
        // The scene gets 5 + Pick(25) random steps.
        for (int i = 5 + Pick(25); i > 0; i--)
            Step();
        // Runs after every step, so DLOD and switch nodes added late still get distances and an
        // active child.
        ChooseActiveChildren();
    }

    // The first root, about half the objects nothing holds and up to two
    // other objects.
    std::vector<Object*> TopLevel ()
    {
        std::vector<Object*> kTop = { m_kAll[0] };
        for (Object* pkLoose : m_kLoose)
        {
            // Each loose object enters the list on a nonzero Pick(2).
            if (Pick(2))
                kTop.push_back(pkLoose);
        }
        for (int i = Pick(3); i > 0; i--)
            kTop.push_back(Any(m_kAll));
        if (m_bOpenGLCamera)
            kTop.push_back(Keep(NewOpenGLCamera()));
        return kTop;
    }

private:
    float Value (float fLow, float fHigh)
    {
        // Works in thousandths of the range. For example, Value(-5, 5) with Pick(1001) giving 500
        // yields -5 + 10 × 0.5 = 0.
        return fLow + (fHigh - fLow) * (float)Pick(1001) / 1000.0f;
    }

    Vector3 Point ()
    {
        return Vector3(Value(-5.0f, 5.0f), Value(-5.0f, 5.0f), Value(-5.0f, 5.0f));
    }

    ColorRGB Colour ()
    {
        return ColorRGB(Value(0.0f, 1.0f), Value(0.0f, 1.0f), Value(0.0f, 1.0f));
    }

    template <class T>
    T Enum (int iQuantity)
    {
        // With a QUANTITY bound, as NewTexture uses, the cast keeps each value inside the enum's
        // table.
        return (T)Pick(iQuantity);
    }

    // A name now and then.
    template <class T>
    T* Named (T* pkObject)
    {
        if (Pick(4) == 0)
            pkObject->SetName(("n" + std::to_string(Pick(6))).c_str());
        return pkObject;
    }

    Vector3* Points (int iQuantity)
    {
        // A zero count gives null rather than an empty array.
        if (iQuantity == 0)
            return nullptr;
        Vector3* akPoint = new Vector3[(size_t)iQuantity];
        for (int i = 0; i < iQuantity; i++)
            akPoint[i] = Point();
        return akPoint;
    }

    ColorRGB* Colours (int iQuantity)
    {
        // Colours are left out half the time, and always when there are no vertices.
        if (iQuantity == 0 || Pick(2) == 0)
            return nullptr;
        ColorRGB* akColour = new ColorRGB[(size_t)iQuantity];
        for (int i = 0; i < iQuantity; i++)
            akColour[i] = Colour();
        return akColour;
    }

    Vector2* Coordinates (int iQuantity)
    {
        if (iQuantity == 0 || Pick(2) == 0)
            return nullptr;
        Vector2* akCoordinate = new Vector2[(size_t)iQuantity];
        for (int i = 0; i < iQuantity; i++)
            akCoordinate[i] = Vector2(Value(0.0f, 1.0f), Value(0.0f, 1.0f));
        return akCoordinate;
    }

    // Times from 0 up, each later than the one before.
    float* Times (int iQuantity)
    {
        if (iQuantity == 0)
            return nullptr;
        float* afTime = new float[(size_t)iQuantity];
        // Each step adds 0.1 to 2, so the times rise strictly. For example, start 0.5 with steps
        // 1.0 and 0.3 gives 1.5 and 1.8.
        float fTime = Value(-1.0f, 1.0f);
        for (int i = 0; i < iQuantity; i++)
            afTime[i] = fTime += Value(0.1f, 2.0f);
        return afTime;
    }

    float* Values (int iQuantity, float fLow, float fHigh)
    {
        if (iQuantity == 0)
            return nullptr;
        float* afValue = new float[(size_t)iQuantity];
        for (int i = 0; i < iQuantity; i++)
            afValue[i] = Value(fLow, fHigh);
        return afValue;
    }

    void Step ()
    {
        // Out of 16 picks, nodes, geometry and morph or state attachments take several cases each,
        // while the last case, 15, adds a loose object.
        switch (Pick(16))
        {
        case 0: case 1: case 2: AddNode(); break;
        case 3: case 4: case 5: AddGeometry(); break;
        case 6: AttachKeyframes(); break;
        case 7: case 8: AttachMorph(); break;
        case 9: AttachSkin(); break;
        case 10: AttachInverseKinematics(); break;
        case 11: AttachPointMotion(); break;
        case 12: case 13: Any(m_kSpatials)->AttachRenderState(NewState()); break;
        case 14: HoldInEffectNode(); break;
        default: AddLooseObject(); break;
        }
    }

    // A new node, the child of a node or a new root.
    void AddNode ()
    {
        Node* pkNode = Named(NewNode());
        pkNode->LocalTranslate() = Point();
        pkNode->LocalScale() = Value(0.5f, 2.0f);
        // In five of six picks the node joins an existing node; otherwise it stays a new root.
        if (Pick(6) != 0)
            Any(m_kNodes)->AddChild(pkNode);
        Keep(pkNode);
    }

    Node* NewNode ()
    {
        // Rooms take two of the 16 cases, and cases 15 and up fall through to a plain node.
        switch (Pick(16))
        {
        case 0: return new SwitchNode(1 + Pick(3), Pick(3));
        case 1: return new DlodNode(2, 1);
        case 2: return new BillboardNode(Pick(2) ? NewCamera() : nullptr, 1, 1);
        case 3: return NewSplit(new BspNode);
        case 4: return NewSplit(new BspTree);
        case 5: case 6: return NewRoom();
        case 7: return NewRooms();
        case 8: return new CameraNode(Pick(3) ? NewCamera() : nullptr, 1, 1);
        case 9: return new LightNode(Pick(3) ? NewLight() : nullptr, 1, 1);
        case 10: return new BumpMap;
        case 11: return new GlossMap;
        case 12: return new PlanarReflection;
        case 13: return new PlanarShadow;
        default: return new Node(1 + Pick(4), Pick(4));
        }
    }

    template <class T>
    T* NewSplit (T* pkNode)
    {
        // A split plane with a Y normal. Each of the three child slots gets a kept mesh half the
        // time.
        pkNode->ModelPlane().Set(Vector3::UNIT_Y, Value(-2.0f, 2.0f));
        for (int iSlot = 0; iSlot < 3; iSlot++)
        {
            if (Pick(2))
                pkNode->SetChildAt(iSlot, Keep(NewMesh()));
        }
        return pkNode;
    }

    // A room whose contents are in slot 1 and beyond, so that it stays a
    // leaf.
    ConvexRegion* NewRoom ()
    {
        // The room is kept here because it is also reached through managers, not only through
        // AddNode.
        ConvexRegion* pkRoom = Keep(new ConvexRegion);
        pkRoom->SetChildAt(1, Keep(NewMesh()));
        for (int i = Pick(3); i > 0; i--)
            pkRoom->AddPortal(NewDoorway(Pick(4) ? Any(m_kRegions) : nullptr));
        return pkRoom;
    }

    ConvexRegionManager* NewRooms ()
    {
        // Returned to AddNode, which keeps the manager itself; the rooms in slots 0 and 2 are kept
        // by NewRoom.
        ConvexRegionManager* pkManager = new ConvexRegionManager(Pick(2) == 0);
        pkManager->ModelPlane().Set(Vector3::UNIT_Z, Value(0.0f, 10.0f));
        pkManager->SetChildAt(0, NewRoom());
        pkManager->SetChildAt(2, NewRoom());
        if (Pick(2))
            pkManager->SetChildAt(1, Keep(NewMesh()));
        return pkManager;
    }

    Portal* NewDoorway (ConvexRegion* pkTo)
    {
        Portal* pkPortal = Named(new Portal);
        // A doorway has 3 to 5 vertices.
        int iVertices = 3 + Pick(3);
        Vector3* akVertex = Points(iVertices);
        pkPortal->SetVertices(iVertices, akVertex);
        delete[] akVertex;
        pkPortal->SetAdjacentRegion(pkTo);
        pkPortal->Open() = Pick(3) != 0;
        return pkPortal;
    }

    Camera* NewCamera ()
    {
        Camera* pkCamera = Named(new Camera);
        float fNear = Value(0.5f, 2.0f);
        // Far is near plus 10 to 1000, so it always lies beyond near.
        pkCamera->SetFrustum(fNear, fNear + Value(10.0f, 1000.0f), -Value(0.1f, 1.0f),
            Value(0.1f, 1.0f), Value(0.1f, 1.0f), -Value(0.1f, 1.0f));
        pkCamera->SetViewport(0.0f, Value(0.5f, 1.0f), 1.0f, Value(0.0f, 0.5f));
        pkCamera->SetLocation(Point());
        pkCamera->UsePerspective() = Pick(4) != 0;
        // Pushes zero to two cull planes with X normals.
        for (int i = Pick(3); i > 0; i--)
        {
            Plane kPlane;
            kPlane.Set(Vector3::UNIT_X, Value(-3.0f, 3.0f));
            pkCamera->PushCullPlane(kPlane);
        }
        return pkCamera;
    }

    // A camera of the OpenGL renderer, whose calls reach no context: its
    // fields are set as its stream record sets them.
    OpenGLCamera* NewOpenGLCamera ()
    {
        OpenGLCamera* pkCamera = Named(new OpenGLCamera);
        // Width and height run from 1 to 2000.
        pkCamera->WindowWidth() = (float)(1 + Pick(2000));
        pkCamera->WindowHeight() = (float)(1 + Pick(2000));
        pkCamera->FrustumNear() = Value(0.5f, 2.0f);
        pkCamera->FrustumFar() = Value(10.0f, 1000.0f);
        pkCamera->GetLocation() = Point();
        return pkCamera;
    }

    Light* NewLight ()
    {
        Light* pkLight;
        switch (Pick(4))
        {
        case 0: pkLight = new AmbientLight; break;
        case 1:
        {
            DirectionalLight* pkDirectional = new DirectionalLight;
            pkDirectional->Direction() = Vector3::UNIT_Z;
            pkLight = pkDirectional;
            break;
        }
        case 2:
        {
            PointLight* pkPoint = new PointLight;
            pkPoint->Location() = Point();
            pkLight = pkPoint;
            break;
        }
        default:
        {
            SpotLight* pkSpot = new SpotLight;
            pkSpot->Location() = Point();
            // The spot light points down the negative Y axis.
            pkSpot->Direction() = -Vector3::UNIT_Y;
            pkSpot->Exponent() = Value(0.0f, 4.0f);
            pkSpot->SetAngle(Value(0.1f, 1.5f));
            pkLight = pkSpot;
            break;
        }
        }
        pkLight->Ambient() = Colour();
        pkLight->Diffuse() = Colour();
        pkLight->Specular() = Colour();
        pkLight->Intensity() = Value(0.0f, 1.0f);
        // Attenuation is on for half of the lights, and three in four lights are switched on.
        pkLight->Attenuate() = Pick(2) == 0;
        pkLight->On() = Pick(4) != 0;
        return Named(pkLight);
    }

    void AddGeometry ()
    {
        Geometry* pkGeometry = NewGeometry();
        pkGeometry->LocalTranslate() = Point();
        // Geometry always becomes a child of some node.
        Any(m_kNodes)->AddChild(Keep(pkGeometry));
    }

    Geometry* NewGeometry ()
    {
        switch (Pick(9))
        {
        case 0: case 1: return NewBezierMesh();
        case 2: return NewPolyline();
        case 3: return NewPoints();
        case 4: return NewParticles();
        case 5: return NewFan();
        case 6: return NewTerrainPage();
        default: return NewMesh();
        }
    }

    // A mesh of up to six vertices and three triangles, or none.
    TriMesh* NewMesh ()
    {
        // One mesh in five has no vertices and no triangles. The rest get 3 to 6 vertices and 1 to
        // 3 triangles.
        int iVertices = Pick(5) == 0 ? 0 : 3 + Pick(4);
        int iTriangles = iVertices == 0 ? 0 : 1 + Pick(3);
        int* aiIndex = iTriangles == 0 ? nullptr : new int[3 * (size_t)iTriangles];
        for (int i = 0; i < 3 * iTriangles; i++)
            aiIndex[i] = Pick(iVertices);
        TriMesh* pkMesh = new TriMesh(iVertices, Points(iVertices),
            Pick(2) ? Points(iVertices) : nullptr, Colours(iVertices), Coordinates(iVertices),
            iTriangles, aiIndex, Coordinates(iVertices));
        // The bound is computed only once the vertices are in place.
        pkMesh->ComputeModelBound();
        return Named(pkMesh);
    }

    BezierMesh* NewBezierMesh ()
    {
        // All patches share these 16 control points, and each patch picks its indices among them.
        constexpr int CONTROL_POINTS = 16;
        Vector3 akPoint[CONTROL_POINTS];
        ColorRGB akColour[CONTROL_POINTS];
        Vector2 akCoordinate[CONTROL_POINTS];
        for (int i = 0; i < CONTROL_POINTS; i++)
        {
            akPoint[i] = Point();
            akColour[i] = Colour();
            akCoordinate[i] = Vector2(Value(0.0f, 1.0f), Value(0.0f, 1.0f));
        }
        int iPatches = 1 + Pick(2);
        SmartPointer<BezierPatch>* aspkPatch = new SmartPointer<BezierPatch>[(size_t)iPatches];
        for (int i = 0; i < iPatches; i++)
            aspkPatch[i] = NewPatch(CONTROL_POINTS);
        return Named(new BezierMesh(iPatches, aspkPatch, akPoint, Pick(2) ? akColour : nullptr,
            Pick(2) ? akCoordinate : nullptr, Pick(2) == 0, Pick(3)));
    }

    BezierPatch* NewPatch (int iControlPoints)
    {
        // Builds an index array of the length each patch kind is given below, each index below the
        // control point count.
        auto Indices = [&] (int iQuantity) {
            int* aiIndex = new int[(size_t)iQuantity];
            for (int i = 0; i < iQuantity; i++)
                aiIndex[i] = Pick(iControlPoints);
            return aiIndex;
        };
        switch (Pick(6))
        {
        case 0: return new BezierTriangle2(Indices(6));
        case 1: return new BezierTriangle3(Indices(10));
        case 2: return new BezierRectangle2(Indices(9));
        case 3: return new BezierRectangle3(Indices(16));
        case 4: return new BezierCylinder2(Pick(3), Indices(6));
        default: return new BezierCylinder3(Pick(3), Indices(8));
        }
    }

    Polyline* NewPolyline ()
    {
        // One polyline in four is built empty.
        if (Pick(4) == 0)
            return new Polyline;
        int iVertices = Pick(6);
        Polyline* pkLine = new Polyline(iVertices, Points(iVertices),
            Pick(2) ? Points(iVertices) : nullptr, Colours(iVertices), Pick(2) == 0,
            Pick(2) == 0);
        // Pick(iVertices + 1) lets the active count be anything from none to all.
        pkLine->SetActiveQuantity(Pick(iVertices + 1));
        return Named(pkLine);
    }

    // Now and then an empty point set.
    Polypoint* NewPoints ()
    {
        if (Pick(3) == 0)
            return new Polypoint;
        int iVertices = Pick(5);
        Polypoint* pkPoints = new Polypoint(iVertices, Points(iVertices),
            Pick(2) ? Points(iVertices) : nullptr, Colours(iVertices));
        pkPoints->SetActiveQuantity(Pick(iVertices + 1));
        return Named(pkPoints);
    }

    Particles* NewParticles ()
    {
        if (Pick(3) == 0)
            return new Particles;
        int iQuantity = Pick(4);
        Particles* pkParticles = new Particles(iQuantity, Points(iQuantity),
            Pick(2) ? Points(iQuantity) : nullptr, Colours(iQuantity),
            Values(iQuantity, 0.1f, 2.0f), Pick(2) == 0, Pick(2) == 0);
        pkParticles->SetActiveQuantity(Pick(iQuantity + 1));
        pkParticles->SizeAdjust() = Value(0.5f, 2.0f);
        return Named(pkParticles);
    }

    ClodMesh* NewFan ()
    {
        ClodMesh* pkMesh = new ClodMesh;
        ResetToFan(*pkMesh, 0);
        // One fan in four is returned with only the reset fan and no records, and without a name.
        if (Pick(4) == 0)
            return pkMesh;
        const int iRecords = (int)FAN_RECORDS.size();
        pkMesh->SetRecords(iRecords, MakeRecords(FAN_RECORDS));
        pkMesh->SetTargetRecord(Pick(iRecords));
        // A target record is applied half the time, then another target is set without being
        // applied, so the saved target can differ from the applied state.
        if (Pick(2))
            pkMesh->ApplyTargetRecord();
        pkMesh->SetTargetRecord(Pick(iRecords));
        return Named(pkMesh);
    }

    TerrainPage* NewTerrainPage ()
    {
        if (Pick(4) == 0)
            return new TerrainPage;
        // The page is 3 by 3 or 5 by 5 samples. The maximum height is the minimum plus 1 to 20, so
        // it always lies above it.
        int iSize = Pick(2) ? 3 : 5;
        unsigned short* ausSample = new unsigned short[(size_t)(iSize * iSize)];
        for (int i = 0; i < iSize * iSize; i++)
            ausSample[i] = (unsigned short)Pick(65536);
        float fMinHeight = Value(-10.0f, 0.0f);
        return Named(new TerrainPage((unsigned short)iSize, ausSample,
            Vector2(Value(-5.0f, 5.0f), Value(-5.0f, 5.0f)), fMinHeight,
            fMinHeight + Value(1.0f, 20.0f), Value(0.5f, 2.0f)));
    }

    void AttachKeyframes ()
    {
        KeyframeController* pkController = Named(new KeyframeController);
        int iKeys = Pick(4);
        if (Pick(3) == 0)
        {
            // Identity rotations, one per key.
            Quaternion* akRotate = iKeys ? new Quaternion[(size_t)iKeys] : nullptr;
            for (int i = 0; i < iKeys; i++)
                akRotate[i] = Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
            // Shared keys use one count and one set of times for translation, rotation and scale.
            pkController->SetSharedKeys(iKeys, Times(iKeys), Points(iKeys), akRotate,
                Values(iKeys, 0.5f, 2.0f));
        }
        else
        {
            pkController->SetTranslateKeys(iKeys, Times(iKeys), Points(iKeys));
            // The separate scale keys take their own count, 0 to 2, apart from the translation
            // keys.
            int iScales = Pick(3);
            pkController->SetScaleKeys(iScales, Times(iScales), Values(iScales, 0.5f, 2.0f));
        }
        pkController->Repeat() = Enum<Controller::RepeatMode>(3);
        pkController->MaxTime() = Value(0.0f, 5.0f);
        pkController->Frequency() = Value(0.5f, 2.0f);
        Any(m_kSpatials)->AttachController(Keep(pkController));
    }

    // Targets as long as the geometry's vertices, which a Bezier mesh, an
    // empty point set and a mesh without vertices do not have; at times a
    // controller that controls nothing.
    void AttachMorph ()
    {
        // With no geometry yet, the step adds geometry instead.
        if (m_kGeometry.empty())
            return AddGeometry();
        // One morph controller in eight controls nothing and is reachable only through the loose
        // list.
        Geometry* pkGeometry = Pick(8) ? Any(m_kGeometry) : nullptr;
        MorphController* pkMorph = Keep(Named(new MorphController));
        if (pkGeometry)
            pkGeometry->AttachController(pkMorph);
        else
            m_kLoose.push_back(pkMorph);
        int iTargets = Pick(4);
        int iVertices = pkGeometry ? pkGeometry->VertexQuantity() : 0;
        pkMorph->SetTargetQuantity(iTargets);
        // Targets are set only when the geometry has vertices. A geometry with none keeps the
        // target quantity but gets no target arrays, which is the case MorphKind sorts out.
        for (int i = 0; i < iTargets && iVertices > 0; i++)
            pkMorph->SetTarget(i, Points(iVertices));
        int iKeys = Pick(4);
        pkMorph->SetKeyQuantity(iKeys);
        pkMorph->SetTimes(Times(iKeys));
        // Each key takes iTargets - 1 weights, so 3 targets give 2 weights per key. With one
        // target or none, no weights are set.
        for (int k = 0; k < iKeys && iTargets > 1; k++)
            pkMorph->SetWeights(k, Values(iTargets - 1, 0.0f, 1.0f));
        pkMorph->StoredFlag() = Pick(2) == 0;
        pkMorph->Repeat() = Enum<Controller::RepeatMode>(3);
    }

    void AttachSkin ()
    {
        if (m_kGeometry.empty())
            return AddGeometry();
        Geometry* pkGeometry = Any(m_kGeometry);
        SkinController* pkSkin = Keep(Named(new SkinController));
        pkGeometry->AttachController(pkSkin);
        int iBones = 1 + Pick(3);
        Node** apkBone = new Node*[(size_t)iBones];
        int* aiInfluences = new int[(size_t)iBones];
        SkinInfluence** aakInfluence = new SkinInfluence*[(size_t)iBones];
        for (int b = 0; b < iBones; b++)
        {
            // One bone in five is null.
            apkBone[b] = Pick(5) ? Any(m_kNodes) : nullptr;
            int iVertices = pkGeometry->VertexQuantity();
            // Influences exist only when the geometry has vertices, each with an index below the
            // vertex count.
            aiInfluences[b] = iVertices == 0 ? 0 : 1 + Pick(3);
            aakInfluence[b] = aiInfluences[b] ? new SkinInfluence[(size_t)aiInfluences[b]]
                : nullptr;
            for (int i = 0; i < aiInfluences[b]; i++)
                aakInfluence[b][i] = { Pick(iVertices), Value(0.0f, 1.0f), Point() };
        }
        // The controller is handed the arrays built here, the same way the weak-link test passes
        // its bones.
        pkSkin->SetBones(iBones, apkBone, aiInfluences, aakInfluence);
    }

    void AttachInverseKinematics ()
    {
        IKController* pkController = Keep(Named(new IKController));
        int iJoints = Pick(3);
        // Zero to two joints and zero to two goals, with null arrays when the count is zero.
        SmartPointer<IKJoint>* aspkJoint = iJoints ? new SmartPointer<IKJoint>[(size_t)iJoints]
            : nullptr;
        for (int k = 0; k < iJoints; k++)
            aspkJoint[k] = NewJoint();
        pkController->SetJoints(iJoints, aspkJoint);
        int iGoals = Pick(3);
        SmartPointer<IKGoal>* aspkGoal = iGoals ? new SmartPointer<IKGoal>[(size_t)iGoals]
            : nullptr;
        for (int g = 0; g < iGoals; g++)
            aspkGoal[g] = NewGoal();
        pkController->SetGoals(iGoals, aspkGoal);
        pkController->Iterations() = Pick(20);
        pkController->Order() = Enum<IKController::UpdateOrder>(2);
        Any(m_kSpatials)->AttachController(pkController);
    }

    IKJoint* NewJoint ()
    {
        IKJoint* pkJoint = Named(new IKJoint(Pick(4) ? Any(m_kSpatials) : nullptr));
        for (int i = 0; i < 3; i++)
        {
            pkJoint->AllowTrn()[i] = Pick(2) == 0;
            // The minimum is never above 0 and the maximum never below it, so each range includes
            // zero.
            pkJoint->MinTrn()[i] = -Value(0.0f, 2.0f);
            pkJoint->MaxTrn()[i] = Value(0.0f, 2.0f);
            pkJoint->DampTrn()[i] = Value(0.0f, 1.0f);
            pkJoint->AllowRot()[i] = Pick(2) == 0;
            pkJoint->MinRot()[i] = -Value(0.0f, 3.0f);
            pkJoint->MaxRot()[i] = Value(0.0f, 3.0f);
            pkJoint->DampRot()[i] = Value(0.0f, 1.0f);
        }
        return pkJoint;
    }

    IKGoal* NewGoal ()
    {
        IKGoal* pkGoal = Named(new IKGoal);
        pkGoal->SetTarget(Pick(4) ? Any(m_kSpatials) : nullptr);
        pkGoal->SetEffector(Pick(4) ? Any(m_kSpatials) : nullptr);
        pkGoal->Weight() = Value(0.0f, 2.0f);
        return pkGoal;
    }

    // A point or particle controller over a new point set or new
    // particles, at times controlling nothing.
    void AttachPointMotion ()
    {
        if (Pick(2))
        {
            Polypoint* pkPoints = NewPoints();
            Any(m_kNodes)->AddChild(Keep(pkPoints));
            PointController* pkController = Keep(Named(new PointController));
            // One controller in six stays unattached, so GetObject is null and SetMotion skips the
            // per-point speeds.
            if (Pick(6))
                pkPoints->AttachController(pkController);
            SetMotion(*pkController, pkPoints->VertexQuantity());
            return;
        }
        Particles* pkParticles = NewParticles();
        Any(m_kNodes)->AddChild(Keep(pkParticles));
        ParticleController* pkController = Keep(Named(new ParticleController));
        if (Pick(6))
            pkParticles->AttachController(pkController);
        SetMotion(*pkController, pkParticles->VertexQuantity());
        pkController->SystemSizeChange() = Value(-0.5f, 0.5f);
        // Per-point size changes are written only when the controller has an object, as SetMotion
        // does for the speeds.
        for (int i = 0; pkController->GetObject() && i < pkParticles->VertexQuantity(); i++)
            pkController->PointSizeChange()[i] = Value(-0.5f, 0.5f);
    }

    template <class TController>
    void SetMotion (TController& rkController, int iPoints)
    {
        rkController.SystemLinearSpeed() = Value(0.0f, 2.0f);
        rkController.SystemAngularSpeed() = Value(0.0f, 2.0f);
        rkController.SystemLinearAxis() = Vector3::UNIT_X;
        rkController.SystemAngularAxis() = Vector3::UNIT_Z;
        // The loop runs only for an attached controller, over the point count the caller passes.
        for (int i = 0; rkController.GetObject() && i < iPoints; i++)
        {
            rkController.PointLinearSpeed()[i] = Value(0.0f, 2.0f);
            rkController.PointAngularSpeed()[i] = Value(0.0f, 2.0f);
        }
    }

    RenderState* NewState ()
    {
        // Twelve cases, one for each render state class.
        switch (Pick(12))
        {
        case 0:
        {
            AlphaState* pkState = new AlphaState;
            pkState->Blend() = Pick(2) == 0;
            pkState->SrcBlendFactor() = Enum<AlphaState::SrcBlend>(9);
            pkState->DstBlendFactor() = Enum<AlphaState::DstBlend>(8);
            pkState->Test() = Pick(2) == 0;
            pkState->TestFunc() = Enum<AlphaState::TestFunction>(8);
            pkState->TestRef() = Value(0.0f, 1.0f);
            return Named(pkState);
        }
        case 1:
        {
            CullState* pkState = new CullState;
            pkState->Enabled() = Pick(2) == 0;
            pkState->FrontFaceMode() = Enum<CullState::FrontFace>(2);
            pkState->CullFaceMode() = Enum<CullState::CullFace>(2);
            return Named(pkState);
        }
        case 2:
        {
            DitherState* pkState = new DitherState;
            pkState->Enabled() = Pick(2) == 0;
            return Named(pkState);
        }
        case 3:
        {
            FogState* pkState = new FogState;
            pkState->Enabled() = Pick(2) == 0;
            pkState->Start() = Value(0.0f, 10.0f);
            pkState->End() = Value(10.0f, 100.0f);
            pkState->Density() = Value(0.0f, 1.0f);
            pkState->Color() = Colour();
            pkState->DensityFunc() = Enum<FogState::DensityFunction>(3);
            pkState->ApplyFunc() = Enum<FogState::ApplyFunction>(2);
            return Named(pkState);
        }
        case 4:
        {
            LightState* pkState = new LightState;
            for (int i = Pick(4); i > 0; i--)
                pkState->AttachLight(NewLight());
            return Named(pkState);
        }
        case 5:
        {
            MaterialState* pkState = new MaterialState;
            pkState->Emissive() = Colour();
            pkState->Ambient() = Colour();
            pkState->Diffuse() = Colour();
            pkState->Specular() = Colour();
            pkState->Shininess() = Value(0.0f, 64.0f);
            pkState->Alpha() = Value(0.0f, 1.0f);
            return Named(pkState);
        }
        case 6:
        {
            PolygonOffsetState* pkState = new PolygonOffsetState;
            pkState->FillEnabled() = Pick(2) == 0;
            pkState->LineEnabled() = Pick(2) == 0;
            pkState->PointEnabled() = Pick(2) == 0;
            pkState->Scale() = Value(-2.0f, 2.0f);
            pkState->Bias() = Value(-4.0f, 4.0f);
            return Named(pkState);
        }
        case 7:
        {
            ShadeState* pkState = new ShadeState;
            pkState->Shade() = Enum<ShadeState::ShadeMode>(2);
            return Named(pkState);
        }
        case 8:
        {
            TextureState* pkState = new TextureState;
            // Each texture unit gets a new texture half the time.
            for (int iUnit = 0; iUnit < TextureState::MAX_TEXTURES; iUnit++)
            {
                if (Pick(2))
                    pkState->SetTexture(iUnit, NewTexture());
            }
            return Named(pkState);
        }
        case 9:
        {
            VertexColorState* pkState = new VertexColorState;
            pkState->Source() = Enum<VertexColorState::SourceMode>(3);
            pkState->Lighting() = Enum<VertexColorState::LightingMode>(2);
            return Named(pkState);
        }
        case 10:
        {
            WireframeState* pkState = new WireframeState;
            pkState->Enabled() = Pick(2) == 0;
            return Named(pkState);
        }
        default:
        {
            ZBufferState* pkState = new ZBufferState;
            pkState->Enabled() = Pick(2) == 0;
            pkState->Writable() = Pick(2) == 0;
            pkState->Compare() = Enum<ZBufferState::CompareFunction>(8);
            return Named(pkState);
        }
        }
    }

    Texture* NewTexture ()
    {
        Texture* pkTexture = Named(new Texture);
        if (Pick(3))
            pkTexture->Image() = NewImage();
        // QUANTITY bounds keep every setting inside its table; the texture tests show that a value
        // outside one makes a load fail.
        pkTexture->Correction() = Enum<Texture::CorrectionMode>(Texture::CM_QUANTITY);
        pkTexture->Apply() = Enum<Texture::ApplyMode>(Texture::AM_QUANTITY);
        pkTexture->BlendColor() = Colour();
        pkTexture->Wrap() = Enum<Texture::WrapMode>(Texture::WM_QUANTITY);
        pkTexture->Filter() = Enum<Texture::FilterMode>(Texture::FM_QUANTITY);
        pkTexture->Mipmap() = Enum<Texture::MipmapMode>(Texture::MM_QUANTITY);
        pkTexture->Envmap() = Enum<Texture::EnvmapMode>(Texture::EM_QUANTITY);
        pkTexture->Priority() = Value(0.0f, 1.0f);
        pkTexture->CombineFuncRGB() = Enum<Texture::ApplyCombineFunction>(Texture::ACF_QUANTITY);
        // Only the RGB sources and alpha operands of each combine term are varied; the others keep
        // their constructed values.
        for (int i = 0; i < Texture::COMBINE_TERMS; i++)
        {
            pkTexture->CombineSrcRGB(i) = Enum<Texture::ApplyCombineSrc>(Texture::ACS_QUANTITY);
            pkTexture->CombineOpAlpha(i) =
                Enum<Texture::ApplyCombineOperand>(Texture::ACO_QUANTITY);
        }
        pkTexture->CombineScaleRGB() = Enum<Texture::ApplyCombineScale>(Texture::ACSC_QUANTITY);
        return pkTexture;
    }

    // Pixels in the stream (no name), in a file under a name of the
    // scene's or under the name the engine gives; or no pixels at all.
    Image* NewImage ()
    {
        int iChoice = Pick(4);
        // Choice 0 is an image with no pixels. Choice 1 keeps the pixels in the stream, choice 2
        // takes a scene-made file name, and choice 3 keeps the engine's name.
        if (iChoice == 0)
            return new Image;
        Image::ImageType eType = Enum<Image::ImageType>(4);
        int iWidth = 1 + Pick(4), iHeight = 1 + Pick(4);
        // For example, a type of 4 bytes per pixel at 2 by 3 pixels needs 24 bytes.
        int iBytes = Image::GetBytesPerPixel(eType) * iWidth * iHeight;
        unsigned char* aucPixel = new unsigned char[(size_t)iBytes];
        for (int i = 0; i < iBytes; i++)
            aucPixel[i] = (unsigned char)Pick(256);
        Image* pkImage = new Image(eType, iWidth, iHeight, aucPixel);
        if (iChoice == 1)
            pkImage->SetName(nullptr);
        else if (iChoice == 2)
            pkImage->SetName(("scene" + std::to_string(m_uiSeed) + "-"
                + std::to_string(m_iImages++) + ".tvi").c_str());
        return pkImage;
    }

    // An effect node takes new objects.
    void HoldInEffectNode ()
    {
        // Only the four effect-node kinds take objects. Any other pick adds a doorway between two
        // kept regions, possibly the same one, when any regions exist.
        Node* pkNode = Any(m_kNodes);
        if (BumpMap* pkBump = DynamicCast<BumpMap>(pkNode))
        {
            pkBump->SetObjects(Keep(new Node(1, 1)));
            // The extra object is either a new render state or any object of the scene.
            pkBump->SetExtraObject(Pick(2) ? (Object*)NewState() : (Object*)Any(m_kAll));
            pkBump->SetTextureState(Pick(2) ? NewTextureState() : nullptr);
            pkBump->SetLight(Pick(3) ? NewLight() : nullptr);
            pkBump->Modulated() = Pick(2) == 0;
        }
        else if (GlossMap* pkGloss = DynamicCast<GlossMap>(pkNode))
        {
            pkGloss->SetObjects(Keep(new Node(1, 1)));
            pkGloss->SetTextureState(NewTextureState());
            pkGloss->SetAlphaState(Pick(2) ? new AlphaState : nullptr);
            pkGloss->TextureUnit() = Pick(4);
        }
        else if (PlanarReflection* pkReflection = DynamicCast<PlanarReflection>(pkNode))
        {
            pkReflection->SetObject(Keep(new Node(1, 1)));
            pkReflection->SetPlane(Keep(NewMesh()));
            pkReflection->Reflectance() = Value(0.0f, 1.0f);
        }
        else if (PlanarShadow* pkShadow = DynamicCast<PlanarShadow>(pkNode))
        {
            pkShadow->SetCaster(Keep(new Node(1, 1)));
            pkShadow->SetPlane(Keep(NewMesh()));
            pkShadow->SetLight(Pick(3) ? NewLight() : nullptr);
        }
        else if (!m_kRegions.empty())
        {
            Any(m_kRegions)->AddPortal(NewDoorway(Any(m_kRegions)));
        }
    }

    TextureState* NewTextureState ()
    {
        TextureState* pkState = new TextureState;
        // Puts a single texture on a random unit.
        pkState->SetTexture(Pick(TextureState::MAX_TEXTURES), NewTexture());
        return pkState;
    }

    // An object that only the top-level list may hold.
    void AddLooseObject ()
    {
        // Kept like every other object, but also listed as loose so TopLevel can offer it.
        m_kLoose.push_back(Keep(NewLooseObject()));
    }

    Object* NewLooseObject ()
    {
        switch (Pick(10))
        {
        case 0: return NewCamera();
        case 1: return NewLight();
        case 2: case 3: return NewImage();
        case 4: return NewTexture();
        case 5: return NewDoorway(m_kRegions.empty() ? nullptr : Any(m_kRegions));
        case 6:
        {
            ScreenPolygon* pkPolygon = Named(new ScreenPolygon);
            if (Pick(4))
            {
                TriMesh* pkMesh = NewMesh();
                if (Pick(2))
                    pkMesh->AttachRenderState(NewState());
                pkPolygon->SetMesh(pkMesh);
            }
            return pkPolygon;
        }
        case 7: return NewState();
        case 8: return NewJoint();
        default: return NewGoal();
        }
    }

    void ChooseActiveChildren ()
    {
        for (Node* pkNode : m_kNodes)
        {
            if (DlodNode* pkLod = DynamicCast<DlodNode>(pkNode))
            {
                // For level i, the minimum is 0 to 10 × i and the maximum is 10 to 20 × (i + 1).
                // With i = 1, that gives a minimum of up to 10 and a maximum of 20 to 40, so each
                // maximum exceeds its minimum.
                pkLod->ModelLodCenter() = Point();
                for (int i = 0; i < pkLod->GetQuantity(); i++)
                {
                    pkLod->SetModelMinDist(i, Value(0.0f, 10.0f) * (float)i);
                    pkLod->SetModelMaxDist(i, Value(10.0f, 20.0f) * (float)(i + 1));
                }
            }
            if (SwitchNode* pkSwitch = DynamicCast<SwitchNode>(pkNode))
                pkSwitch->SetActiveChild(Pick(pkSwitch->GetQuantity() + 1) - 1);
        }
    }

    // Part of each named image's file name, so files of different scenes in one folder do not
    // clash.
    unsigned int m_uiSeed;
    bool m_bOpenGLCamera;
    // Counts the file-named images made so far, so names within one scene differ.
    int m_iImages = 0;
    // Objects that nothing holds but the top-level list may.
    std::vector<Object*> m_kLoose;
};

// A saved scene that loaded again: its bytes, the raw files its named
// images take, and what it holds (the stream names of its records' classes
// and the kinds of object above).
struct SavedScene
{
    // Names the saved file "scene-<seed>".
    unsigned int uiSeed;
    std::vector<char> kBytes;
    // File names, relative to the folder, of the raw pixel files that the stream refers to.
    std::set<std::string> kImageFiles;
    // Keys for Choose's coverage: stream type names and the kind strings above.
    std::set<std::string> kHolds;
};

// Gives null for the usual cases: no targets, or geometry that has vertices. Otherwise it names
// the odd kind of morph controller.
const char* MorphKind (const MorphController& rkMorph)
{
    if (rkMorph.GetTargetQuantity() == 0)
        return nullptr;
    const Geometry* pkGeometry = rkMorph.GetGeometry();
    if (!pkGeometry)
        return MORPH_OF_NO_OBJECT;
    if (pkGeometry->VertexQuantity() > 0)
        return nullptr;
    // DynamicCast takes a non-const pointer, hence the cast.
    if (DynamicCast<BezierMesh>(const_cast<Geometry*>(pkGeometry)))
        return MORPH_OVER_BEZIER_MESH;
    if (DynamicCast<TriMesh>(const_cast<Geometry*>(pkGeometry)))
        return MORPH_OVER_EMPTY_MESH;
    return MORPH_OVER_EMPTY_POINTS;
}

// What the saved records hold.
void Describe (const Stream& rkSaved, SavedScene& rkScene)
{
    // Reads the objects the save wrote as records, so it covers objects reached through links as
    // well as the top-level ones.
    for (const Object* pkConst : rkSaved.GetOrdered())
    {
        Object* pkObject = const_cast<Object*>(pkConst);
        rkScene.kHolds.insert(pkObject->GetTypeRecord().GetName());
        if (MorphController* pkMorph = DynamicCast<MorphController>(pkObject))
        {
            if (const char* acKind = MorphKind(*pkMorph))
                rkScene.kHolds.insert(acKind);
        }
        if (Image* pkImage = DynamicCast<Image>(pkObject))
        {
            // An image without pixels counts only under its class name.
            if (!pkImage->HasPixels())
                continue;
            // An empty name is treated the same as no name.
            if (pkImage->GetName() && pkImage->GetName()[0])
            {
                rkScene.kHolds.insert(NAMED_IMAGE);
                rkScene.kImageFiles.insert(pkImage->GetName());
            }
            else
            {
                rkScene.kHolds.insert(UNNAMED_IMAGE);
            }
        }
    }
}

// The scene of the seed, when this engine saves it and loads what it
// saved.
bool SaveScene (unsigned int uiSeed, bool bOpenGLCamera, SavedScene& rkScene)
{
    RandomScene kScene(uiSeed, bOpenGLCamera);
    Stream kSaved;
    // A save that fails may already have written image files; MakeScenes removes those later.
    if (!kSaved.Save(kScene.TopLevel()))
        return false;
    Stream kLoaded;
    // Loading the saved bytes is the filter: only scenes this engine loads again are kept.
    if (!kLoaded.Load(kSaved.GetBuffer(), kSaved.BufferSize()))
    {
        std::printf("seed %u saved but did not load: %s\n", uiSeed, kLoaded.GetError().c_str());
        return false;
    }
    rkScene.uiSeed = uiSeed;
    rkScene.kBytes.assign(kSaved.GetBuffer(), kSaved.GetBuffer() + kSaved.BufferSize());
    // Describes the saved stream's records, not the loaded copy.
    Describe(kSaved, rkScene);
    return true;
}

size_t FileBytes (const SavedScene& rkScene)
{
    size_t uiBytes = rkScene.kBytes.size();
    for (const std::string& rkFile : rkScene.kImageFiles)
        uiBytes += (size_t)std::filesystem::file_size(rkFile);
    return uiBytes;
}

// Which scenes to keep: first, one by one, the scene that holds most of
// what no scene kept holds yet; then, as long as the bytes kept stay within
// the bound, the smallest scenes that hold each kind of object a later
// build might refuse, up to eight more of each, and then scenes in seed
// order.
std::vector<const SavedScene*> Choose (const std::vector<SavedScene>& rkScenes, size_t uiBound)
{
    std::vector<const SavedScene*> kSmallestFirst;
    for (const SavedScene& rkScene : rkScenes)
        kSmallestFirst.push_back(&rkScene);
    // stable_sort keeps seed order among scenes of equal size.
    std::stable_sort(kSmallestFirst.begin(), kSmallestFirst.end(),
        [] (const SavedScene* pkA, const SavedScene* pkB) {
            return FileBytes(*pkA) < FileBytes(*pkB);
        });
    std::vector<const SavedScene*> kChosen;
    std::set<std::string> kHeld;
    size_t uiBytes = 0;
    auto Take = [&] (const SavedScene& rkScene) {
        kChosen.push_back(&rkScene);
        kHeld.insert(rkScene.kHolds.begin(), rkScene.kHolds.end());
        uiBytes += FileBytes(rkScene);
    };
    auto Taken = [&] (const SavedScene& rkScene) {
        return std::find(kChosen.begin(), kChosen.end(), &rkScene) != kChosen.end();
    };
    // Greedy cover, not held to the byte bound. Each pass takes the scene adding the most unheld
    // items, the earlier seed on ties, and stops when no scene adds anything. For example, with A
    // holding {X, Y} and B holding {Y, Z, W}, B comes first with 3 new items, then A with 1.
    for (;;)
    {
        const SavedScene* pkBest = nullptr;
        size_t uiBestNew = 0;
        for (const SavedScene& rkScene : rkScenes)
        {
            size_t uiNew = (size_t)std::count_if(rkScene.kHolds.begin(), rkScene.kHolds.end(),
                [&] (const std::string& rkWhat) { return !kHeld.count(rkWhat); });
            if (uiNew > uiBestNew)
            {
                pkBest = &rkScene;
                uiBestNew = uiNew;
            }
        }
        if (!pkBest)
            break;
        Take(*pkBest);
    }
    // For each kind, the smallest scenes are taken first, up to eight more, skipping those already
    // taken or those that would pass the bound.
    for (const char* acKind : { MORPH_OVER_BEZIER_MESH, MORPH_OVER_EMPTY_POINTS,
        MORPH_OVER_EMPTY_MESH, MORPH_OF_NO_OBJECT, NAMED_IMAGE, UNNAMED_IMAGE })
    {
        int iMore = 8;
        for (const SavedScene* pkScene : kSmallestFirst)
        {
            if (iMore > 0 && pkScene->kHolds.count(acKind) && !Taken(*pkScene)
                && uiBytes + FileBytes(*pkScene) <= uiBound)
            {
                Take(*pkScene);
                iMore--;
            }
        }
    }
    // Goes through the rest in seed order. A scene too large for the bound is skipped, but smaller
    // ones after it can still fit.
    for (const SavedScene& rkScene : rkScenes)
    {
        if (!Taken(rkScene) && uiBytes + FileBytes(rkScene) <= uiBound)
            Take(rkScene);
    }
    return kChosen;
}

int MakeScenes (const char* acFolder, unsigned int uiFirst, unsigned int uiScenes,
    size_t uiBound, bool bOpenGLCamera)
{
    // Named images' raw files go where the save runs.
    if (chdir(acFolder) != 0)
    {
        // Scene files and image files are all written relative to this folder.
        std::perror(acFolder);
        return 1;
    }
    std::vector<SavedScene> kScenes;
    for (unsigned int uiSeed = uiFirst; uiSeed < uiFirst + uiScenes; uiSeed++)
    {
        SavedScene kScene;
        if (SaveScene(uiSeed, bOpenGLCamera, kScene))
            kScenes.push_back(std::move(kScene));
    }
    std::vector<const SavedScene*> kChosen = Choose(kScenes, uiBound);
    std::set<std::string> kKeptFiles;
    std::map<std::string, int> kCounts;
    size_t uiBytes = 0;
    for (const SavedScene* pkScene : kChosen)
    {
        // A temporary stream is closed at the end of the statement, so each file is complete
        // before the next one is written.
        std::ofstream("scene-" + std::to_string(pkScene->uiSeed), std::ios::binary)
            .write(pkScene->kBytes.data(), (std::streamsize)pkScene->kBytes.size());
        kKeptFiles.insert(pkScene->kImageFiles.begin(), pkScene->kImageFiles.end());
        for (const std::string& rkWhat : pkScene->kHolds)
            kCounts[rkWhat]++;
        uiBytes += FileBytes(*pkScene);
    }
    // The raw files of the scenes left out go, and those of saves that
    // failed.
    for (const auto& rkEntry : std::filesystem::directory_iterator("."))
    {
        std::string kFile = rkEntry.path().filename().string();
        // Removes every .tvi file in the folder that no kept scene uses, including any that were
        // there before this run.
        if (rkEntry.path().extension() == ".tvi" && !kKeptFiles.count(kFile))
            std::filesystem::remove(rkEntry.path());
    }
    std::printf("%u scenes, %zu saved and loaded again, %zu kept (%zu bytes with %zu image "
        "files)\n", uiScenes, kScenes.size(), kChosen.size(), uiBytes, kKeptFiles.size());
    for (const auto& rkCount : kCounts)
        std::printf("%5d  %s\n", rkCount.second, rkCount.first.c_str());
    return 0;
}

int PrintLoads (int iFiles, char** apcFile)
{
    for (int i = 0; i < iFiles; i++)
    {
        // An unreadable file gives no bytes, and Load then reports why it refused them.
        std::ifstream kFile(apcFile[i], std::ios::binary);
        std::vector<char> kBytes((std::istreambuf_iterator<char>(kFile)),
            std::istreambuf_iterator<char>());
        Stream kStream;
        if (kStream.Load(kBytes.data(), (int)kBytes.size()))
            std::printf("%s\tloads\n", apcFile[i]);
        else
            std::printf("%s\trefused: %s\n", apcFile[i], kStream.GetError().c_str());
    }
    return 0;
}

}

int main (int iArgc, char** apcArgv)
{
    std::string kMode = iArgc > 1 ? apcArgv[1] : "";
    // Both scene modes need exactly four arguments after the mode. std::stoul throws on text that
    // is not a number.
    if ((kMode == "scenes" || kMode == "opengl-scenes") && iArgc == 6)
    {
        return MakeScenes(apcArgv[2], (unsigned int)std::stoul(apcArgv[3]),
            (unsigned int)std::stoul(apcArgv[4]), (size_t)std::stoul(apcArgv[5]),
            kMode == "opengl-scenes");
    }
    if (kMode == "loads")
        return PrintLoads(iArgc - 2, apcArgv + 2);
    std::fprintf(stderr, "usage: %s scenes|opengl-scenes <folder> <first seed> <scenes> "
        "<bytes>\n       %s loads <file>...\n", apcArgv[0], apcArgv[0]);
    // Exit code 2 marks a usage error, apart from 1 for a folder that cannot be entered.
    return 2;
}
