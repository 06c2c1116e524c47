/*
 * Tests shaders, shader constants and constant lists. It covers construction; bounds on programs,
 * levels, user data and input registers; the sharing of constants built from one template; stream
 * round trips and load checks; and PrintTree layouts. Objects are saved with SaveToBytes, and
 * LoadBack reads the bytes and passes the first object to a check lambda. Hand-made records with
 * impossible values must fail to load, and the live-object count must return to where it was.
 */
#include "StreamSamples.h"
#include "TestObjects.h"
#include "ZylPixelShader.h"
#include "ZylShaderConstants.h"
#include "ZylTextTree.h"
#include "ZylVertexShader.h"
#include <gtest/gtest.h>
#include <cstring>
#include <memory>

using namespace Zyl;

// The engine never builds shader records from a stream (their factories
// are null); these subclasses give the records a factory, so the stream
// harness and the tests below can round-trip them.
class TestShaderConst : public ShaderConst
{
    ZYL_DECLARE_RTTI
public:
    using ShaderConst::ShaderConst;
    // Builds an instance for the stream's current record; RegisterFactory enters it for this
    // class.
    static Object* Factory (Stream& rkStream);
    static bool RegisterFactory ();
};

class TestShaderConstants : public ShaderConstants
{
    ZYL_DECLARE_RTTI
public:
    static Object* Factory (Stream& rkStream);
    static bool RegisterFactory ();
};

class TestVertexShader : public VertexShader
{
    ZYL_DECLARE_RTTI
public:
    using VertexShader::VertexShader;
    static Object* Factory (Stream& rkStream);
    static bool RegisterFactory ();
};

class TestPixelShader : public PixelShader
{
    ZYL_DECLARE_RTTI
public:
    using PixelShader::PixelShader;
    static Object* Factory (Stream& rkStream);
    static bool RegisterFactory ();
};

// Each pair gives a test subclass its run-time type, derived from the engine class, and its
// factory.
ZYL_IMPLEMENT_RTTI(TestShaderConst, ShaderConst)
ZYL_IMPLEMENT_FACTORY(TestShaderConst)
ZYL_IMPLEMENT_RTTI(TestShaderConstants, ShaderConstants)
ZYL_IMPLEMENT_FACTORY(TestShaderConstants)
ZYL_IMPLEMENT_RTTI(TestVertexShader, VertexShader)
ZYL_IMPLEMENT_FACTORY(TestVertexShader)
ZYL_IMPLEMENT_RTTI(TestPixelShader, PixelShader)
ZYL_IMPLEMENT_FACTORY(TestPixelShader)

namespace
{

// Two registers of user values 1 .. 8.
SmartPointer<ShaderConst> MakeUserConst ()
{
    // Eight floats fill the two registers at four floats each, holding 1 through 8 in order; the
    // constant uses register 3, kind USER_VALUES and index 0.
    float* afData = new float[8];
    for (int i = 0; i < 8; i++)
        afData[i] = (float)(i + 1);
    return new TestShaderConst(3, 2, ShaderConst::USER_VALUES, 0, afData);
}

SmartPointer<VertexShader> MakeVertexShader ()
{
    // Program 0 is at level 1 and program 1 at level 2. Normals come in at register 2 and texture
    // unit 1 at register 8; the colour input and the other units stay -1.
    SmartPointer<VertexShader> spkShader = new TestVertexShader("!!ARBvp1.0 END", 1,
        "vs.1.1", 2, nullptr);
    spkShader->SetName("skin");
    spkShader->NormalRegister() = 2;
    spkShader->SetTexCoordRegister(1, 8);
    return spkShader;
}

// Loads a saved stream and hands its first object to the check.
template <class T, class Check>
void LoadBack (const std::vector<char>& rkBytes, Check oCheck)
{
    Stream kStream;
    // ASSERT returns only from this helper, so a failed load skips the check instead of ending the
    // calling test.
    ASSERT_TRUE(kStream.Load(rkBytes.data(), (int)rkBytes.size())) << kStream.GetError();
    T* pkLoaded = DynamicCast<T>(kStream.GetObjectAt(0));
    ASSERT_NE(nullptr, pkLoaded);
    oCheck(pkLoaded);
}

}

ZYL_STREAM_SAMPLE("TavTestShaderConst", "two registers of user values", [] {
    return SmartPointer<Object>(MakeUserConst());
})

ZYL_STREAM_SAMPLE("TavTestShaderConst", "no registers", [] {
    // With zero registers, the constant carries no data.
    return SmartPointer<Object>(new TestShaderConst(0, 0, ShaderConst::NOT_LOADED, 0));
})

ZYL_STREAM_SAMPLE("TavTestShaderConstants", "with a constant", [] {
    SmartPointer<ShaderConstants> spkList = new TestShaderConstants;
    spkList->AddConstant(MakeUserConst());
    return SmartPointer<Object>(spkList);
})

ZYL_STREAM_SAMPLE("TavTestVertexShader", "named, normals and one coordinate set", [] {
    return SmartPointer<Object>(MakeVertexShader());
})

ZYL_STREAM_SAMPLE("TavTestPixelShader", "one program", [] {
    // Only program 0 exists, at level 3, and the shader is given an empty constant list.
    return SmartPointer<Object>(new TestPixelShader("!!ARBfp1.0 END", 3, nullptr, 0,
        new ShaderConstants));
})

TEST(Shader, KindsAndTypeRecords)
{
    SmartPointer<Shader> spkVertex = new VertexShader;
    SmartPointer<Shader> spkPixel = new PixelShader;
    EXPECT_EQ(Shader::VERTEX_SHADER, spkVertex->GetShaderKind());
    EXPECT_EQ(Shader::PIXEL_SHADER, spkPixel->GetShaderKind());
    EXPECT_EQ(spkVertex, DynamicCast<Shader>(spkVertex));
    EXPECT_EQ(spkPixel, DynamicCast<Shader>(spkPixel));
    // A pixel shader is a Shader but not a VertexShader, so this cast gives null.
    EXPECT_EQ(nullptr, DynamicCast<VertexShader>(spkPixel));
}

TEST(Shader, ProgramsAndLevelsAreCopiedAndBounded)
{
    char acProgram[] = "!!ARBvp1.0 END";
    SmartPointer<Shader> spkShader = new VertexShader(acProgram, 4, nullptr, 5, nullptr);
    // Changing the caller's buffer after construction shows that the shader keeps its own copy of
    // the text.
    acProgram[0] = 'x';
    EXPECT_STREQ("!!ARBvp1.0 END", spkShader->GetProgram(0));
    EXPECT_EQ(nullptr, spkShader->GetProgram(1));
    EXPECT_EQ(4, spkShader->GetLevel(0));
    // A level is kept even for a slot that has no program.
    EXPECT_EQ(5, spkShader->GetLevel(1));
    // Indices -1 and 2 fall outside the two slots, giving no program and level 0.
    for (int i : { -1, 2 })
    {
        EXPECT_EQ(nullptr, spkShader->GetProgram(i));
        EXPECT_EQ(0, spkShader->GetLevel(i));
    }
}

TEST(Shader, UserDataCopiesOnlySizesOneToEight)
{
    SmartPointer<Shader> spkShader = new PixelShader;
    const unsigned char aucName[9] = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    // Eight bytes is the most accepted. Sizes 0, 9 and -1 are refused for both set and get, and
    // the output buffer is left untouched.
    EXPECT_TRUE(spkShader->SetUserData(8, aucName));
    for (int iSize : { 0, 9, -1 })
    {
        unsigned char aucOut[9] = {};
        EXPECT_FALSE(spkShader->SetUserData(iSize, aucName + 1)) << iSize;
        EXPECT_FALSE(spkShader->GetUserData(iSize, aucOut)) << iSize;
        EXPECT_EQ(0, aucOut[0]);
    }
    unsigned char aucOut[8] = {};
    EXPECT_TRUE(spkShader->GetUserData(8, aucOut));
    EXPECT_EQ(0, std::memcmp(aucName, aucOut, 8));
    // A one-byte set replaces only the first byte: reading two bytes gives 9 and the earlier 2.
    EXPECT_TRUE(spkShader->SetUserData(1, aucName + 8));
    EXPECT_TRUE(spkShader->GetUserData(2, aucOut));
    EXPECT_EQ(9, aucOut[0]);
    EXPECT_EQ(2, aucOut[1]);
}

TEST(Shader, ConstantsBuiltFromOneTemplateShareTheirConstants)
{
    // The template holds the user constant and a one-register constant at register 0 with index 1.
    ShaderConstants* pkTemplate = new ShaderConstants;
    pkTemplate->AddConstant(MakeUserConst());
    pkTemplate->AddConstant(new ShaderConst(0, 1, 4, 1));
    SmartPointer<Shader> spkShader = new VertexShader("p", 1, nullptr, 0, pkTemplate);

    std::unique_ptr<ShaderConstants> pkFirst(spkShader->BuildConstants());
    std::unique_ptr<ShaderConstants> pkSecond(spkShader->BuildConstants());
    ASSERT_EQ(2, pkFirst->GetQuantity());
    ASSERT_EQ(2, pkSecond->GetQuantity());
    for (int i = 0; i < 2; i++)
        EXPECT_EQ(pkFirst->GetConstant(i), pkSecond->GetConstant(i));
    pkFirst->GetConstant(1)->GetData()[2] = 7.0f;
    EXPECT_EQ(7.0f, pkSecond->GetConstant(1)->GetData()[2]);
    EXPECT_EQ(nullptr, pkFirst->GetConstant(2));
    EXPECT_EQ(nullptr, pkFirst->GetConstant(-1));

    // The lists keep the constants alive after the shader has gone.
    spkShader = nullptr;
    EXPECT_EQ(3, pkSecond->GetConstant(0)->GetRegister());
}

TEST(Shader, ShaderWithoutConstantsBuildsAnEmptyList)
{
    SmartPointer<Shader> spkShader = new PixelShader;
    std::unique_ptr<ShaderConstants> pkList(spkShader->BuildConstants());
    ASSERT_NE(nullptr, pkList);
    EXPECT_EQ(0, pkList->GetQuantity());
}

TEST(VertexShader, InputRegisters)
{
    SmartPointer<VertexShader> spkShader = MakeVertexShader();
    EXPECT_TRUE(spkShader->NeedsNormals());
    EXPECT_FALSE(spkShader->NeedsColor());
    EXPECT_FALSE(spkShader->NeedsTexCoords(0));
    EXPECT_TRUE(spkShader->NeedsTexCoords(1));
    // Units 4 and -1 lie outside 0..3 and are ignored; reading them gives -1.
    spkShader->SetTexCoordRegister(4, 9);
    spkShader->SetTexCoordRegister(-1, 9);
    for (int iUnit : { -1, 4 })
    {
        EXPECT_FALSE(spkShader->NeedsTexCoords(iUnit));
        EXPECT_EQ(-1, spkShader->GetTexCoordRegister(iUnit));
    }
}

TEST(ShaderConst, NewConstantHoldsZerosForEachRegister)
{
    SmartPointer<ShaderConst> spkConst = new ShaderConst(5, 3, 0, 2);
    EXPECT_EQ(5, spkConst->GetRegister());
    EXPECT_EQ(3, spkConst->GetRegisterQuantity());
    EXPECT_EQ(0, spkConst->GetStateKind());
    EXPECT_EQ(2, spkConst->GetIndex());
    // Three registers of four floats each give 12 zeros.
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(0.0f, spkConst->GetData()[i]);
    // A negative register count becomes zero, with no data.
    SmartPointer<ShaderConst> spkNegative = new ShaderConst(0, -4, 0, 0);
    EXPECT_EQ(0, spkNegative->GetRegisterQuantity());
    EXPECT_EQ(nullptr, spkNegative->GetData());
}

TEST(ShaderConst, StreamRoundTripKeepsEveryField)
{
    SmartPointer<ShaderConst> spkConst = MakeUserConst();
    spkConst->SetName("lights");
    LoadBack<ShaderConst>(SaveToBytes({ spkConst }), [](ShaderConst* pkLoaded) {
        EXPECT_STREQ("lights", pkLoaded->GetName());
        EXPECT_EQ(3, pkLoaded->GetRegister());
        ASSERT_EQ(2, pkLoaded->GetRegisterQuantity());
        EXPECT_EQ(ShaderConst::USER_VALUES, pkLoaded->GetStateKind());
        for (int i = 0; i < 8; i++)
            EXPECT_EQ((float)(i + 1), pkLoaded->GetData()[i]);
    });
}

TEST(ShaderConst, LoadRefusesImpossibleValues)
{
    struct Case { const char* acWhat; int iRegister, iQuantity, iKind; bool bLoads; };
    // Kind 23 (USER_VALUES) is the last kind accepted. A block starting at INT_MAX would end past
    // the last register. A quantity of a million needs four million floats where the record holds
    // four.
    const Case akCases[] = {
        { "last state kind", 0, 1, 23, true },
        { "state kind past the table", 0, 1, 24, false },
        { "negative state kind", 0, 1, -1, false },
        { "negative register", -1, 1, 23, false },
        { "register block past the last register", 2147483647, 1, 23, false },
        { "negative quantity", 0, -1, 23, false },
        { "quantity larger than the stream", 0, 1000000, 23, false },
    };
    for (const Case& rkCase : akCases)
    {
        StreamBytes kBytes;
        kBytes.Header().Top({ 1 }, 1).ObjectPart("TavTestShaderConst", 1);
        kBytes.Int(rkCase.iRegister).Int(rkCase.iQuantity);
        // Four floats are always written, enough for exactly one register.
        for (int i = 0; i < 4; i++)
            kBytes.Float(0.5f);
        kBytes.Int(rkCase.iKind).Int(0);
        int iLive = Object::ms_iLiveObjects;
        Stream kStream;
        EXPECT_EQ(rkCase.bLoads, kStream.Load(kBytes.Data(), kBytes.Size())) << rkCase.acWhat;
        // RemoveAll drops whatever a successful load built, so both outcomes must end at the
        // starting count.
        kStream.RemoveAll();
        EXPECT_EQ(iLive, Object::ms_iLiveObjects) << rkCase.acWhat;
    }
}

TEST(VertexShader, StreamRoundTripKeepsProgramsLevelsAndRegisters)
{
    LoadBack<VertexShader>(SaveToBytes({ MakeVertexShader() }), [](VertexShader* pkLoaded) {
        EXPECT_STREQ("skin", pkLoaded->GetName());
        EXPECT_STREQ("!!ARBvp1.0 END", pkLoaded->GetProgram(0));
        EXPECT_STREQ("vs.1.1", pkLoaded->GetProgram(1));
        EXPECT_EQ(1, pkLoaded->GetLevel(0));
        EXPECT_EQ(2, pkLoaded->GetLevel(1));
        EXPECT_EQ(2, pkLoaded->NormalRegister());
        EXPECT_EQ(-1, pkLoaded->ColorRegister());
        EXPECT_EQ(8, pkLoaded->GetTexCoordRegister(1));
        EXPECT_EQ(-1, pkLoaded->GetTexCoordRegister(3));
    });
}

TEST(VertexShader, LoadRefusesAnInputRegisterBelowMinusOne)
{
    for (int iRegister : { -1, -2 })
    {
        StreamBytes kBytes;
        kBytes.Header().Top({ 1 }, 1).ObjectPart("TavTestVertexShader", 1);
        kBytes.Text("p").Text("").Int(1).Int(0);
        // Six input-register ints close the record, and only the last one varies: -1 loads, while
        // -2 is refused.
        kBytes.Int(0).Int(1).Int(2).Int(3).Int(4).Int(iRegister);
        Stream kStream;
        EXPECT_EQ(iRegister == -1, kStream.Load(kBytes.Data(), kBytes.Size())) << iRegister;
    }
}

TEST(PixelShader, StreamRoundTripKeepsPrograms)
{
    // A null program 0 must stay null after the round trip, while program 1 keeps its level of 14.
    SmartPointer<Shader> spkShader = new TestPixelShader(nullptr, 0, "ps.1.4", 14, nullptr);
    LoadBack<PixelShader>(SaveToBytes({ spkShader }), [](PixelShader* pkLoaded) {
        EXPECT_EQ(nullptr, pkLoaded->GetProgram(0));
        EXPECT_STREQ("ps.1.4", pkLoaded->GetProgram(1));
        EXPECT_EQ(14, pkLoaded->GetLevel(1));
    });
}

TEST(ShaderConstants, RecordIsTheObjectPartAndPrintsNoTree)
{
    SmartPointer<ShaderConstants> spkList = new ShaderConstants;
    spkList->AddConstant(MakeUserConst());
    // A null constant is not added, so the count stays 1.
    spkList->AddConstant(nullptr);
    EXPECT_EQ(1, spkList->GetQuantity());
    SmartPointer<Object> spkBare = new TestObject;
    // With the class names subtracted, the list's disk size equals a bare TestObject's, so no
    // constants are written beyond the object part.
    EXPECT_EQ(spkBare->GetDiskSize() - (int)std::strlen("TavTestObject"),
        spkList->GetDiskSize() - (int)std::strlen("TavShaderConstants"));
    EXPECT_EQ(nullptr, spkList->PrintTree());
}

TEST(ShaderConst, PrintTree)
{
    SmartPointer<ShaderConst> spkConst = MakeUserConst();
    std::unique_ptr<TextTree> pkTree(spkConst->PrintTree());
    const char* aacExpected[] = {
        "TavShaderConst", "register = 3", "register quantity = 2", "state kind = 23",
        "index = 0"
    };
    // The five texts are the class name, then register, quantity, state kind (23 being
    // USER_VALUES) and index.
    ASSERT_EQ(5, pkTree->GetTextCount());
    for (int i = 0; i < 5; i++)
        EXPECT_STREQ(aacExpected[i], pkTree->GetText(i));
    // The children are the Object part, then a data node with one four-float line per register.
    ASSERT_EQ(2, pkTree->GetChildCount());
    EXPECT_STREQ("TavObject", pkTree->GetChild(0)->GetText(0));
    TextTree* pkData = pkTree->GetChild(1);
    ASSERT_EQ(3, pkData->GetTextCount());
    EXPECT_STREQ("data", pkData->GetText(0));
    EXPECT_STREQ("(1.000000, 2.000000, 3.000000, 4.000000)", pkData->GetText(1));
    EXPECT_STREQ("(5.000000, 6.000000, 7.000000, 8.000000)", pkData->GetText(2));
}

TEST(VertexShader, PrintTreeRunsDownToObject)
{
    SmartPointer<VertexShader> spkShader = MakeVertexShader();
    // Each class level prints its own fields and nests its base (VertexShader, then Shader, then
    // Object), each tagged with the name.
    std::unique_ptr<TextTree> pkTree(spkShader->PrintTree());
    const char* aacExpected[] = {
        "TavVertexShader <skin>", "normal register = 2", "color register = -1",
        "texcoord register 0 = -1", "texcoord register 1 = 8", "texcoord register 2 = -1",
        "texcoord register 3 = -1"
    };
    // There are four texture-coordinate lines, for units 0 to 3; only unit 1 is set.
    ASSERT_EQ(7, pkTree->GetTextCount());
    for (int i = 0; i < 7; i++)
        EXPECT_STREQ(aacExpected[i], pkTree->GetText(i));

    ASSERT_EQ(1, pkTree->GetChildCount());
    TextTree* pkShader = pkTree->GetChild(0);
    const char* aacShader[] = {
        "TavShader <skin>", "program 0 = !!ARBvp1.0 END", "program 1 = vs.1.1",
        "level 0 = 1", "level 1 = 2"
    };
    ASSERT_EQ(5, pkShader->GetTextCount());
    for (int i = 0; i < 5; i++)
        EXPECT_STREQ(aacShader[i], pkShader->GetText(i));
    ASSERT_EQ(1, pkShader->GetChildCount());
    EXPECT_STREQ("TavObject <skin>", pkShader->GetChild(0)->GetText(0));
}

TEST(PixelShader, PrintTree)
{
    SmartPointer<Shader> spkShader = new PixelShader;
    std::unique_ptr<TextTree> pkTree(spkShader->PrintTree());
    ASSERT_EQ(1, pkTree->GetTextCount());
    EXPECT_STREQ("TavPixelShader", pkTree->GetText(0));
    ASSERT_EQ(1, pkTree->GetChildCount());
    TextTree* pkShader = pkTree->GetChild(0);
    EXPECT_STREQ("TavShader", pkShader->GetText(0));
    // An unnamed pixel shader with no program prints an empty program 0 and no name tag.
    EXPECT_STREQ("program 0 = ", pkShader->GetText(1));
    EXPECT_STREQ("TavObject", pkShader->GetChild(0)->GetText(0));
}
