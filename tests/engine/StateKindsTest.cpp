/*
 * Checks the simple render-state classes (dither, cull, fog, material, polygon offset, shade,
 * vertex colour, wireframe, z-buffer) for their default values, their stream record sizes, printed
 * trees, loading and how the nearest state along a scene path wins. Each state is built through
 * the Make and MakeFresh helpers, which return a RenderState pointer so that one table can hold
 * every class. Stream samples register a non-default instance of each class, and StateRecord
 * builds raw records byte by byte, so that loading is tested apart from saving. The last test
 * attaches two instances of a kind at different depths and reads the kind's slot in each mesh's
 * resolved states after UpdateStates.
 */
#include "SceneFixtures.h"
#include "StreamSamples.h"
#include "TestObjects.h"
#include "ZylCullState.h"
#include "ZylDefaultStates.h"
#include "ZylDitherState.h"
#include "ZylFogState.h"
#include "ZylMaterialState.h"
#include "ZylNode.h"
#include "ZylPolygonOffsetState.h"
#include "ZylShadeState.h"
#include "ZylTextTree.h"
#include "ZylVertexColorState.h"
#include "ZylWireframeState.h"
#include "ZylZBufferState.h"
#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Zyl;

namespace
{

// Type-erased factory, so that one case table can hold makers for unrelated state classes.
typedef std::function<SmartPointer<RenderState>()> StateMaker;

// Builds a T, lets the caller set fields through a typed reference, then returns it upcast to
// RenderState.
template <class T, class Setup>
SmartPointer<RenderState> Make (Setup oSetup)
{
    SmartPointer<T> spkState = new T;
    // The setup runs before the upcast, so it can reach members that only T has.
    oSetup(*spkState);
    return SmartPointer<RenderState>(spkState);
}

// A default-constructed T, used wherever only the constructor's values matter.
template <class T>
SmartPointer<RenderState> MakeFresh ()
{
    return new T;
}

// A fresh instance of the class and the kind's default instance both pass
// the check.
template <class T, class Check>
void ExpectDefaults (RenderState::StateKind eKind, Check oCheck)
{
    // Names the class in any failure, since one test calls this helper for every kind.
    SCOPED_TRACE(T::ms_kTypeRecord.GetName());
    SmartPointer<T> spkFresh = new T;
    // The instance registered for the kind must really be a T; a wrong class there fails the
    // ASSERT, which leaves only this helper, so later kinds are still checked.
    T* pkDefault = DynamicCast<T>(DefaultStates::Get(eKind));
    ASSERT_NE(nullptr, pkDefault);
    // The same check runs on both instances, so a constructor default and the registered default
    // cannot drift apart unnoticed.
    for (const T* pkState : { (const T*)spkFresh, (const T*)pkDefault })
    {
        EXPECT_EQ(eKind, pkState->GetStateKind());
        oCheck(*pkState);
    }
}

// The texts of a tree; a missing text as "(none)".
std::vector<std::string> Texts (const TextTree& rkTree)
{
    // Keeps the order the tree stores its texts in, so whole lists can be compared with EXPECT_EQ.
    std::vector<std::string> kTexts;
    for (int i = 0; i < rkTree.GetTextCount(); i++)
        kTexts.push_back(rkTree.GetText(i) ? rkTree.GetText(i) : "(none)");
    return kTexts;
}

// A buffer of one state record: the Object part of the type, then the
// bytes the writer adds.
StreamBytes StateRecord (const char* acType, const std::function<void(StreamBytes&)>& oFields)
{
    StreamBytes kBytes;
    // The header and Object part come first, so that oFields writes only the state's own fields
    // after them.
    kBytes.Header().Top({ 1 }, 1).ObjectPart(acType, 1);
    oFields(kBytes);
    return kBytes;
}

}

// Each sample pairs a type name and a label with a factory that builds an instance with fields
// away from their defaults, so the stream round trip sees more than constructor values.
ZYL_STREAM_SAMPLE("TavDitherState", "dithering on", [] {
    return SmartPointer<Object>(Make<DitherState>([] (DitherState& rkState) {
        rkState.SetName("dither");
        rkState.Enabled() = true;
    }));
})

ZYL_STREAM_SAMPLE("TavCullState", "front faces clockwise, culled off", [] {
    return SmartPointer<Object>(Make<CullState>([] (CullState& rkState) {
        rkState.SetName("cull");
        rkState.Enabled() = false;
        rkState.FrontFaceMode() = CullState::FrontFace::CW;
        rkState.CullFaceMode() = CullState::CullFace::FRONT;
    }));
})

ZYL_STREAM_SAMPLE("TavFogState", "every field set", [] {
    return SmartPointer<Object>(Make<FogState>([] (FogState& rkState) {
        rkState.SetName("mist");
        rkState.Enabled() = true;
        rkState.Start() = 2.0f;
        rkState.End() = 40.0f;
        rkState.Density() = 0.125f;
        rkState.Color() = ColorRGB(0.5f, 0.25f, 1.0f);
        rkState.DensityFunc() = FogState::DensityFunction::EXPSQR;
        rkState.ApplyFunc() = FogState::ApplyFunction::PIXEL;
    }));
})

ZYL_STREAM_SAMPLE("TavMaterialState", "every colour set", [] {
    return SmartPointer<Object>(Make<MaterialState>([] (MaterialState& rkState) {
        rkState.SetName("water");
        rkState.Emissive() = ColorRGB(0.1f, 0.2f, 0.3f);
        rkState.Ambient() = ColorRGB(0.4f, 0.5f, 0.6f);
        rkState.Diffuse() = ColorRGB(0.7f, 0.8f, 0.9f);
        rkState.Specular() = ColorRGB(1.0f, 0.0f, 0.5f);
        rkState.Shininess() = 32.0f;
        rkState.Alpha() = 0.5f;
    }));
})

ZYL_STREAM_SAMPLE("TavPolygonOffsetState", "line and point offsets", [] {
    return SmartPointer<Object>(Make<PolygonOffsetState>([] (PolygonOffsetState& rkState) {
        rkState.LineEnabled() = true;
        rkState.PointEnabled() = true;
        rkState.Scale() = 1.5f;
        rkState.Bias() = 4.0f;
    }));
})

ZYL_STREAM_SAMPLE("TavShadeState", "flat", [] {
    return SmartPointer<Object>(Make<ShadeState>([] (ShadeState& rkState) {
        rkState.Shade() = ShadeState::ShadeMode::FLAT;
    }));
})

ZYL_STREAM_SAMPLE("TavVertexColorState", "diffuse source, emissive lighting", [] {
    return SmartPointer<Object>(Make<VertexColorState>([] (VertexColorState& rkState) {
        rkState.Source() = VertexColorState::SourceMode::DIFFUSE;
        rkState.Lighting() = VertexColorState::LightingMode::EMISSIVE;
    }));
})

ZYL_STREAM_SAMPLE("TavWireframeState", "outlines", [] {
    return SmartPointer<Object>(Make<WireframeState>([] (WireframeState& rkState) {
        rkState.SetName("wire");
        rkState.Enabled() = true;
    }));
})

ZYL_STREAM_SAMPLE("TavZBufferState", "depth buffering", [] {
    return SmartPointer<Object>(Make<ZBufferState>([] (ZBufferState& rkState) {
        rkState.Enabled() = true;
        rkState.Writable() = true;
        rkState.Compare() = ZBufferState::CompareFunction::LEQUAL;
    }));
})

TEST(SimpleStates, FreshAndDefaultInstancesHoldTheDefaults)
{
    // Each lambda lists every field of its class, so a new field with no default check stands out
    // here.
    ExpectDefaults<DitherState>(RenderState::DITHER, [] (const DitherState& rkState) {
        EXPECT_FALSE(rkState.Enabled());
    });
    ExpectDefaults<CullState>(RenderState::CULL, [] (const CullState& rkState) {
        EXPECT_TRUE(rkState.Enabled());
        EXPECT_EQ(CullState::FrontFace::CCW, rkState.FrontFaceMode());
        EXPECT_EQ(CullState::CullFace::BACK, rkState.CullFaceMode());
    });
    ExpectDefaults<FogState>(RenderState::FOG, [] (const FogState& rkState) {
        EXPECT_FALSE(rkState.Enabled());
        EXPECT_EQ(0.0f, rkState.Start());
        EXPECT_EQ(1.0f, rkState.End());
        EXPECT_EQ(1.0f, rkState.Density());
        EXPECT_EQ(ColorRGB::BLACK, rkState.Color());
        EXPECT_EQ(FogState::DensityFunction::LINEAR, rkState.DensityFunc());
        EXPECT_EQ(FogState::ApplyFunction::VERTEX, rkState.ApplyFunc());
    });
    ExpectDefaults<MaterialState>(RenderState::MATERIAL, [] (const MaterialState& rkState) {
        EXPECT_EQ(ColorRGB::BLACK, rkState.Emissive());
        EXPECT_EQ(ColorRGB(0.2f, 0.2f, 0.2f), rkState.Ambient());
        EXPECT_EQ(ColorRGB(0.8f, 0.8f, 0.8f), rkState.Diffuse());
        EXPECT_EQ(ColorRGB::BLACK, rkState.Specular());
        EXPECT_EQ(1.0f, rkState.Shininess());
        EXPECT_EQ(1.0f, rkState.Alpha());
    });
    ExpectDefaults<PolygonOffsetState>(RenderState::POLYGONOFFSET,
        [] (const PolygonOffsetState& rkState) {
            EXPECT_FALSE(rkState.FillEnabled());
            EXPECT_FALSE(rkState.LineEnabled());
            EXPECT_FALSE(rkState.PointEnabled());
            EXPECT_EQ(-1.0f, rkState.Scale());
            EXPECT_EQ(-2.0f, rkState.Bias());
        });
    ExpectDefaults<ShadeState>(RenderState::SHADE, [] (const ShadeState& rkState) {
        EXPECT_EQ(ShadeState::ShadeMode::SMOOTH, rkState.Shade());
    });
    ExpectDefaults<VertexColorState>(RenderState::VERTEXCOLOR,
        [] (const VertexColorState& rkState) {
            EXPECT_EQ(VertexColorState::SourceMode::IGNORE, rkState.Source());
            EXPECT_EQ(VertexColorState::LightingMode::DIFFUSE, rkState.Lighting());
        });
    ExpectDefaults<WireframeState>(RenderState::WIREFRAME, [] (const WireframeState& rkState) {
        EXPECT_FALSE(rkState.Enabled());
    });
    // No depth test and no depth writes unless a scene asks for them.
    ExpectDefaults<ZBufferState>(RenderState::ZBUFFER, [] (const ZBufferState& rkState) {
        // Disabled, read-only and ALWAYS together mean the default state neither tests nor writes
        // depth.
        EXPECT_FALSE(rkState.Enabled());
        EXPECT_FALSE(rkState.Writable());
        EXPECT_EQ(ZBufferState::CompareFunction::ALWAYS, rkState.Compare());
    });
}

TEST(SimpleStates, RecordSizesAfterTheRenderStatePart)
{
    struct Case { StateMaker oMake; int iRecord; };
    // Byte counts of each class's own fields, the part written after the Object part; for example
    // the fog count of 33 is one byte, six floats and two ints, the same fields
    // FogRecordLoadsEveryFieldInOrder writes.
    const Case akCases[] = {
        { MakeFresh<DitherState>, 1 },
        { MakeFresh<CullState>, 9 },
        { MakeFresh<FogState>, 33 },
        { MakeFresh<MaterialState>, 56 },
        { MakeFresh<PolygonOffsetState>, 11 },
        { MakeFresh<ShadeState>, 4 },
        { MakeFresh<VertexColorState>, 8 },
        { MakeFresh<WireframeState>, 1 },
        { MakeFresh<ZBufferState>, 6 },
    };
    for (const Case& rkCase : akCases)
    {
        SmartPointer<RenderState> spkState = rkCase.oMake();
        // The type name's length feeds the size, so each class's Object part is a different
        // length.
        const char* acType = spkState->GetTypeRecord().GetName();
        // The unnamed Object part: type name, link ID, empty name, controller.
        int iObjectPart = 4 + (int)std::strlen(acType) + 4 + 4 + 4;
        // For DitherState the Object part is 4 + 14 + 12 = 30 bytes, so the expected disk size is
        // 31.
        EXPECT_EQ(iObjectPart + rkCase.iRecord, spkState->GetDiskSize()) << acType;
    }
}

TEST(SimpleStates, PrintTrees)
{
    struct Case { StateMaker oMake; std::vector<std::string> kTexts; };
    // Each case pairs a maker with the full list of texts expected from the top of its tree, the
    // header line included.
    const Case akCases[] = {
        { MakeFresh<DitherState>, { "TavDitherState <s>", "enabled = false" } },
        { [] { return Make<CullState>([] (CullState& rkState) {
              rkState.FrontFaceMode() = CullState::FrontFace::CW; }); },
          { "TavCullState <s>", "enabled = true", "front face = CW", "cull face = BACK" } },
        { [] { return Make<FogState>([] (FogState& rkState) {
              rkState.Enabled() = true;
              rkState.Start() = 2.0f;
              rkState.Color() = ColorRGB(0.5f, 0.25f, 1.0f);
              rkState.DensityFunc() = FogState::DensityFunction::EXPSQR;
              rkState.ApplyFunc() = FogState::ApplyFunction::PIXEL; }); },
          { "TavFogState <s>", "enabled = true", "start = 2.000000", "end = 1.000000",
            "density = 1.000000", "color = (r: 0.500000, g: 0.250000, b: 1.000000)",
            "density func = EXPSQR", "apply func = PIXEL" } },
        { MakeFresh<MaterialState>,
          { "TavMaterialState <s>", "emissive = (r: 0.000000, g: 0.000000, b: 0.000000)",
            "ambient = (r: 0.200000, g: 0.200000, b: 0.200000)",
            "diffuse = (r: 0.800000, g: 0.800000, b: 0.800000)",
            "specular = (r: 0.000000, g: 0.000000, b: 0.000000)", "shininess = 1.000000",
            "alpha = 1.000000" } },
        { [] { return Make<PolygonOffsetState>([] (PolygonOffsetState& rkState) {
              rkState.LineEnabled() = true; }); },
          { "TavPolygonOffsetState <s>", "fill enabled = false", "line enabled = true",
            "point enabled = false", "scale = -1.000000", "bias = -2.000000" } },
        { [] { return Make<ShadeState>([] (ShadeState& rkState) {
              rkState.Shade() = ShadeState::ShadeMode::FLAT; }); },
          { "TavShadeState <s>", "mode = FLAT" } },
        { [] { return Make<VertexColorState>([] (VertexColorState& rkState) {
              rkState.Source() = VertexColorState::SourceMode::EMISSIVE; }); },
          { "TavVertexColorState <s>", "source = EMISSIVE", "lighting = DIFFUSE" } },
        { [] { return Make<WireframeState>([] (WireframeState& rkState) {
              rkState.Enabled() = true; }); },
          { "TavWireframeState <s>", "enabled = true" } },
        { [] { return Make<ZBufferState>([] (ZBufferState& rkState) {
              rkState.Compare() = ZBufferState::CompareFunction::LEQUAL; }); },
          { "TavZBufferState <s>", "enabled = false", "write = false",
            "compare func = LEQUAL" } },
        // A value outside its enumeration leaves its line empty.
        { [] { return Make<CullState>([] (CullState& rkState) {
              // QUANTITY and -1 both lie outside the table of names, and each of them prints as an
              // empty text, not as a number.
              rkState.FrontFaceMode() = CullState::FrontFace::QUANTITY;
              rkState.CullFaceMode() = (CullState::CullFace)-1; }); },
          { "TavCullState <s>", "enabled = true", "", "" } },
        { [] { return Make<FogState>([] (FogState& rkState) {
              rkState.DensityFunc() = FogState::DensityFunction::QUANTITY;
              rkState.ApplyFunc() = (FogState::ApplyFunction)-1; }); },
          { "TavFogState <s>", "enabled = false", "start = 0.000000", "end = 1.000000",
            "density = 1.000000", "color = (r: 0.000000, g: 0.000000, b: 0.000000)", "",
            "" } },
        { [] { return Make<ShadeState>([] (ShadeState& rkState) {
              rkState.Shade() = ShadeState::ShadeMode::QUANTITY; }); },
          { "TavShadeState <s>", "" } },
        { [] { return Make<VertexColorState>([] (VertexColorState& rkState) {
              rkState.Source() = VertexColorState::SourceMode::QUANTITY;
              rkState.Lighting() = VertexColorState::LightingMode::QUANTITY; }); },
          { "TavVertexColorState <s>", "", "" } },
        { [] { return Make<ZBufferState>([] (ZBufferState& rkState) {
              rkState.Compare() = (ZBufferState::CompareFunction)-1; }); },
          { "TavZBufferState <s>", "enabled = false", "write = false", "" } },
    };
    for (const Case& rkCase : akCases)
    {
        SmartPointer<RenderState> spkState = rkCase.oMake();
        // Every state gets the name s, so even classes whose samples leave the name unset print
        // the header as "<s>".
        spkState->SetName("s");
        // unique_ptr deletes the tree after the checks, so the caller here owns what PrintTree
        // returns.
        std::unique_ptr<TextTree> pkTree(spkState->PrintTree());
        EXPECT_EQ(rkCase.kTexts, Texts(*pkTree));

        // The only child is the RenderState part's tree.
        ASSERT_EQ(1, pkTree->GetChildCount()) << rkCase.kTexts[0];
        // The RenderState part prints only its header line, whatever the derived state holds.
        EXPECT_EQ(std::vector<std::string>{ "TavRenderState <s>" }, Texts(*pkTree->GetChild(0)));
    }
}

TEST(SimpleStates, FogRecordLoadsEveryFieldInOrder)
{
    StreamBytes kBytes = StateRecord("TavFogState", [] (StreamBytes& rkBytes) {
        // Any non-zero byte is true.
        rkBytes.Byte(2).Float(3.0f).Float(30.0f).Float(0.25f)
            .Float(0.5f).Float(0.75f).Float(1.0f).Int(1).Int(1);
    });
    // The record is built by hand, so this load does not depend on the fog writer being right.
    Stream kStream;
    ASSERT_TRUE(kStream.Load(kBytes.Data(), kBytes.Size())) << kStream.GetError();
    // The fog state is the first object the stream holds.
    FogState* pkFog = DynamicCast<FogState>(kStream.GetObjectAt(0));
    ASSERT_NE(nullptr, pkFog);
    EXPECT_TRUE(pkFog->Enabled());
    EXPECT_EQ(3.0f, pkFog->Start());
    EXPECT_EQ(30.0f, pkFog->End());
    EXPECT_EQ(0.25f, pkFog->Density());
    EXPECT_EQ(ColorRGB(0.5f, 0.75f, 1.0f), pkFog->Color());
    // The first of the two trailing ints is the density function and the second the apply
    // function; 1 gives EXP and PIXEL here, against the LINEAR and VERTEX defaults.
    EXPECT_EQ(FogState::DensityFunction::EXP, pkFog->DensityFunc());
    EXPECT_EQ(FogState::ApplyFunction::PIXEL, pkFog->ApplyFunc());
}

TEST(SimpleStates, EnumerationsOutsideTheirTablesRefuseTheLoad)
{
    // Each enumeration of a record in turn takes the value under test; the
    // other fields stay valid.
    struct Field
    {
        const char* acName;
        const char* acType;
        // Highest valid value of the enumeration; valid values run from 0 to this value.
        int iLast;
        std::function<void(StreamBytes&, int)> oFields;
    };
    // Every row writes the whole record of its class and varies one field, so a rejected load can
    // only come from that field.
    const Field akFields[] = {
        { "front face", "TavCullState", 1,
          [] (StreamBytes& rkBytes, int iValue) { rkBytes.Byte(1).Int(iValue).Int(1); } },
        { "cull face", "TavCullState", 1,
          [] (StreamBytes& rkBytes, int iValue) { rkBytes.Byte(1).Int(0).Int(iValue); } },
        { "density function", "TavFogState", 2,
          [] (StreamBytes& rkBytes, int iValue) {
              rkBytes.Byte(0).Float(0.0f).Float(1.0f).Float(1.0f)
                  .Float(0.0f).Float(0.0f).Float(0.0f).Int(iValue).Int(0); } },
        { "apply function", "TavFogState", 1,
          [] (StreamBytes& rkBytes, int iValue) {
              rkBytes.Byte(0).Float(0.0f).Float(1.0f).Float(1.0f)
                  .Float(0.0f).Float(0.0f).Float(0.0f).Int(0).Int(iValue); } },
        { "shade mode", "TavShadeState", 1,
          [] (StreamBytes& rkBytes, int iValue) { rkBytes.Int(iValue); } },
        { "source", "TavVertexColorState", 2,
          [] (StreamBytes& rkBytes, int iValue) { rkBytes.Int(iValue).Int(1); } },
        { "lighting", "TavVertexColorState", 1,
          [] (StreamBytes& rkBytes, int iValue) { rkBytes.Int(0).Int(iValue); } },
        { "compare", "TavZBufferState", 7,
          [] (StreamBytes& rkBytes, int iValue) { rkBytes.Byte(1).Byte(1).Int(iValue); } },
    };
    for (const Field& rkField : akFields)
    {
        // Probes both ends of the table, one value past each end, and the int extremes; for
        // compare, with iLast 7, only 0 and 7 load, and 8, -1, INT_MIN and INT_MAX must all be
        // refused.
        for (int iValue : { 0, rkField.iLast, rkField.iLast + 1, -1, INT_MIN, INT_MAX })
        {
            SCOPED_TRACE(std::string(rkField.acName) + " " + std::to_string(iValue));
            StreamBytes kBytes = StateRecord(rkField.acType, [&] (StreamBytes& rkBytes) {
                rkField.oFields(rkBytes, iValue); });
            // Negative values count as outside the table, so a signed value read from the stream
            // must be range-checked at both ends.
            bool bInTable = 0 <= iValue && iValue <= rkField.iLast;
            EXPECT_EQ(bInTable, LoadsCleanly(kBytes));
            if (!bInTable)
                continue;

            // A value in the table is kept: saving the loaded state gives
            // the same buffer back.
            Stream kStream;
            // LoadsCleanly only reports success, so the state is loaded again to get at the
            // object.
            ASSERT_TRUE(kStream.Load(kBytes.Data(), kBytes.Size()));
            // Byte equality shows the loader kept the value as read and that the writer puts out
            // the fields in the same order.
            EXPECT_EQ(kBytes.Bytes(), SaveToBytes({ kStream.GetObjectAt(0) }));
        }
    }
}

TEST(SimpleStates, TheStateNearestTheGeometryWinsWhole)
{
    // One maker per simple kind; the tree is rebuilt on every pass, so no state from an earlier
    // kind is left attached.
    const StateMaker aoMake[] = {
        MakeFresh<DitherState>, MakeFresh<CullState>, MakeFresh<FogState>,
        MakeFresh<MaterialState>, MakeFresh<PolygonOffsetState>, MakeFresh<ShadeState>,
        MakeFresh<VertexColorState>, MakeFresh<WireframeState>, MakeFresh<ZBufferState>,
    };
    for (const StateMaker& oMake : aoMake)
    {
        // root (A) -> child (B) -> inner mesh; root -> outer mesh.
        SmartPointer<Node> spkRoot = new Node(2, 1);
        SmartPointer<Node> spkChild = new Node(1, 1);
        SmartPointer<TriMesh> spkInner = MakeTriangleMesh();
        SmartPointer<TriMesh> spkOuter = MakeTriangleMesh();
        spkRoot->AddChild(spkChild);
        spkRoot->AddChild(spkOuter);
        spkChild->AddChild(spkInner);
        // Two fresh instances hold the same values, so only a pointer comparison can tell which of
        // them reached a mesh.
        SmartPointer<RenderState> spkA = oMake(), spkB = oMake();
        // The kind doubles as the index into a geometry's resolved state array.
        const int iKind = spkA->GetStateKind();
        SCOPED_TRACE(spkA->GetTypeRecord().GetName());

        // With nothing attached, resolving gives the mesh the registered default instance itself,
        // not a copy.
        spkRoot->UpdateStates(nullptr);
        EXPECT_EQ(DefaultStates::Get(iKind), spkInner->States()[iKind]);

        spkRoot->AttachRenderState(spkA);
        spkChild->AttachRenderState(spkB);
        // States are resolved again after attaching; the earlier pass already filled the slots
        // with the default instances.
        spkRoot->UpdateStates(nullptr);
        // The inner mesh takes the child's state as a whole, not merged field by field with the
        // root's, while the outer mesh, outside the child, gets the root's state.
        EXPECT_EQ(spkB, spkInner->States()[iKind]);
        EXPECT_EQ(spkA, spkOuter->States()[iKind]);
    }
}
