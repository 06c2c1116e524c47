/*
 * Tests render states: the per-kind defaults, the RenderStateStack that keeps one row of pushed
 * states per kind, and AlphaState's fields, stream record, load checks and printed tree. Effective
 * reads a stack through CopyTo, which gives the current state of every kind in an array indexed by
 * kind, with the default for a kind whose row is empty. The tests compare those pointers by
 * address. Pushes and pops come in pairs per kind, and the tests trace how empty rows, unknown
 * kinds and full rows keep that balance.
 */
#include "StreamSamples.h"
#include "TestObjects.h"
#include "ZylAlphaState.h"
#include "ZylDefaultStates.h"
#include "ZylRenderStateStack.h"
#include "ZylTextTree.h"
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <vector>

using namespace Zyl;

namespace
{

// A state of any kind, also of none in the table.
class KindState : public RenderState
{
    ZYL_DECLARE_RTTI
public:
    explicit KindState (int iKind) : m_iKind(iKind) {}
    // The stored integer is cast unchecked, so a test can make states of kinds outside 0 to
    // MAX_STATE - 1, such as -1 or MAX_STATE.
    StateKind GetStateKind () const override { return (StateKind)m_iKind; }
private:
    int m_iKind;
};

typedef SmartPointer<RenderState> StateHandle;

// The effective states of a stack.
std::vector<RenderState*> Effective (const RenderStateStack& rkStack)
{
    // CopyTo writes one handle per kind. The returned vector keeps only raw pointers, and these
    // are used just for comparison by address.
    StateHandle aspkState[RenderState::MAX_STATE];
    rkStack.CopyTo(aspkState);
    return std::vector<RenderState*>(aspkState, aspkState + RenderState::MAX_STATE);
}

RenderState* EffectiveAlpha (const RenderStateStack& rkStack)
{
    return Effective(rkStack)[RenderState::ALPHA];
}

std::vector<StateHandle> MakeAlphaStates (int iCount)
{
    // Returning handles keeps every state alive to the end of the test, so the addresses the stack
    // hands back can be compared with them.
    std::vector<StateHandle> kStates;
    for (int i = 0; i < iCount; i++)
        kStates.push_back(new AlphaState);
    return kStates;
}

}

ZYL_IMPLEMENT_RTTI(KindState, RenderState)

ZYL_STREAM_SAMPLE("TavAlphaState", "named, blending and test on", [] {
    // Every field is set away from the defaults that DefaultsAndSizes checks, and the object
    // carries a name as well.
    SmartPointer<AlphaState> spkState = new AlphaState;
    spkState->SetName("glass");
    spkState->Blend() = true;
    spkState->SrcBlendFactor() = AlphaState::SrcBlend::SRC_ALPHA_SATURATE;
    spkState->DstBlendFactor() = AlphaState::DstBlend::ONE_MINUS_DST_ALPHA;
    spkState->Test() = true;
    spkState->TestFunc() = AlphaState::TestFunction::GEQUAL;
    spkState->TestRef() = 0.25f;
    return SmartPointer<Object>(spkState);
})

TEST(DefaultStates, EachKindHasItsOwnDefault)
{
    for (int iKind = 0; iKind < RenderState::MAX_STATE; iKind++)
    {
        RenderState* pkDefault = DefaultStates::Get(iKind);
        ASSERT_NE(nullptr, pkDefault) << "kind " << iKind;
        EXPECT_EQ(iKind, pkDefault->GetStateKind());
        EXPECT_EQ(pkDefault, DefaultStates::Get(iKind)) << "one instance per kind";
    }
    EXPECT_EQ(nullptr, DefaultStates::Get(-1));
    EXPECT_EQ(nullptr, DefaultStates::Get(RenderState::MAX_STATE));
}

TEST(DefaultStates, AlphaDefaultIsAFreshAlphaState)
{
    // The shared ALPHA default holds the same field values as a freshly built AlphaState.
    AlphaState* pkDefault = DynamicCast<AlphaState>(DefaultStates::Get(RenderState::ALPHA));
    ASSERT_NE(nullptr, pkDefault);
    EXPECT_FALSE(pkDefault->Blend());
    EXPECT_EQ(AlphaState::SrcBlend::SRC_ALPHA, pkDefault->SrcBlendFactor());
    EXPECT_EQ(AlphaState::DstBlend::ONE_MINUS_SRC_ALPHA, pkDefault->DstBlendFactor());
    EXPECT_FALSE(pkDefault->Test());
    EXPECT_EQ(AlphaState::TestFunction::ALWAYS, pkDefault->TestFunc());
}

TEST(RenderState, SelectFromStackTakesTheNearestState)
{
    std::vector<StateHandle> kStates = MakeAlphaStates(3);
    // With three alpha states in the row, depth 1 selects apkRow[1] and depth 2 selects apkRow[2]:
    // the entry at the given depth.
    RenderState* apkRow[] = { kStates[0], kStates[1], kStates[2] };
    for (int iDepth = 1; iDepth <= 2; iDepth++)
        EXPECT_EQ(apkRow[iDepth], kStates[0]->SelectFromStack(iDepth, apkRow));
}

TEST(RenderStateStack, FreshStackGivesTheDefaults)
{
    RenderStateStack kStack;
    std::vector<RenderState*> kEffective = Effective(kStack);
    for (int iKind = 0; iKind < RenderState::MAX_STATE; iKind++)
        EXPECT_EQ(DefaultStates::Get(iKind), kEffective[iKind]) << "kind " << iKind;
}

TEST(RenderStateStack, PushAndPopFollowThePath)
{
    RenderState* pkDefault = DefaultStates::Get(RenderState::ALPHA);
    std::vector<StateHandle> kStates = MakeAlphaStates(3);
    RenderStateStack kStack;

    // Each kind's row is last in, first out. After pushing state 0 then state 1, state 1 is
    // effective, and popping it brings back state 0.
    kStack.Push(kStates[0]);
    kStack.Push(kStates[1]);
    EXPECT_EQ(kStates[1], EffectiveAlpha(kStack));
    kStack.Pop(kStates[1]);
    EXPECT_EQ(kStates[0], EffectiveAlpha(kStack));
    kStack.Pop(kStates[0]);
    EXPECT_EQ(pkDefault, EffectiveAlpha(kStack));

    // A pop on an empty row leaves it empty, so the next push is the top.
    kStack.Pop(kStates[0]);
    EXPECT_EQ(pkDefault, EffectiveAlpha(kStack));
    kStack.Push(kStates[2]);
    EXPECT_EQ(kStates[2], EffectiveAlpha(kStack));
    kStack.Pop(kStates[2]);
    EXPECT_EQ(pkDefault, EffectiveAlpha(kStack));
}

TEST(RenderStateStack, KindsKeepTheirOwnRows)
{
    RenderStateStack kStack;
    StateHandle spkAlpha = new AlphaState;
    StateHandle spkWire = new KindState(RenderState::WIREFRAME);
    // Alpha and wireframe states go to different rows. Popping the alpha state leaves the
    // wireframe state in force while alpha falls back to its default.
    kStack.Push(spkAlpha);
    kStack.Push(spkWire);
    kStack.Pop(spkAlpha);
    std::vector<RenderState*> kEffective = Effective(kStack);
    EXPECT_EQ(DefaultStates::Get(RenderState::ALPHA), kEffective[RenderState::ALPHA]);
    EXPECT_EQ(spkWire, kEffective[RenderState::WIREFRAME]);
    kStack.Pop(spkWire);
    EXPECT_EQ(DefaultStates::Get(RenderState::WIREFRAME), Effective(kStack)[RenderState::WIREFRAME]);
}

TEST(RenderStateStack, NullAndUnknownKindsAreIgnored)
{
    RenderStateStack kStack;
    StateHandle spkBelow = new KindState(-1), spkAbove = new KindState(RenderState::MAX_STATE);
    std::vector<RenderState*> kBefore = Effective(kStack);
    // nullptr and the kinds -1 and MAX_STATE have no row. A push and a pop of each must leave
    // every effective state as it was.
    for (RenderState* pkState : { (RenderState*)nullptr, (RenderState*)spkBelow,
             (RenderState*)spkAbove })
    {
        kStack.Push(pkState);
        EXPECT_EQ(kBefore, Effective(kStack));
        kStack.Pop(pkState);
        EXPECT_EQ(kBefore, Effective(kStack));
    }
}

TEST(RenderStateStack, PushesBeyondTheLimitAreIgnoredAndBalanced)
{
    // MAX_DEPTH states fill the alpha row exactly, and the two extra states serve as pushes past
    // the limit.
    const int iFull = RenderStateStack::MAX_DEPTH;
    std::vector<StateHandle> kStates = MakeAlphaStates(iFull + 2);
    RenderStateStack kStack;
    for (int i = 0; i < iFull; i++)
        kStack.Push(kStates[i]);
    ASSERT_EQ(kStates[iFull - 1], EffectiveAlpha(kStack));

    // Two pushes on the full row: both ignored, and so are their pops.
    kStack.Push(kStates[iFull]);
    kStack.Push(kStates[iFull + 1]);
    EXPECT_EQ(kStates[iFull - 1], EffectiveAlpha(kStack));
    // The stack counts the ignored pushes, so the next two pops are spent on them, and
    // kStates[iFull - 1] stays on top.
    kStack.Pop(kStates[iFull + 1]);
    kStack.Pop(kStates[iFull]);
    EXPECT_EQ(kStates[iFull - 1], EffectiveAlpha(kStack));

    // The row is still full: a new push is ignored, the next pop balances it.
    kStack.Push(kStates[iFull]);
    kStack.Pop(kStates[iFull]);
    // This is the first pop that reaches the row, so kStates[iFull - 2] becomes effective.
    kStack.Pop(kStates[iFull - 1]);
    EXPECT_EQ(kStates[iFull - 2], EffectiveAlpha(kStack));

    for (int i = iFull - 2; i >= 0; i--)
        kStack.Pop(kStates[i]);
    EXPECT_EQ(DefaultStates::Get(RenderState::ALPHA), EffectiveAlpha(kStack));
    // One pop more than there were pushes finds the row empty, is ignored, and the default
    // remains.
    kStack.Pop(kStates[0]);
    EXPECT_EQ(DefaultStates::Get(RenderState::ALPHA), EffectiveAlpha(kStack));
}

TEST(AlphaState, DefaultsAndSizes)
{
    SmartPointer<AlphaState> spkState = new AlphaState;
    EXPECT_EQ(RenderState::ALPHA, spkState->GetStateKind());
    EXPECT_FALSE(spkState->Blend());
    EXPECT_EQ(AlphaState::SrcBlend::SRC_ALPHA, spkState->SrcBlendFactor());
    EXPECT_EQ(AlphaState::DstBlend::ONE_MINUS_SRC_ALPHA, spkState->DstBlendFactor());
    EXPECT_FALSE(spkState->Test());
    EXPECT_EQ(AlphaState::TestFunction::ALWAYS, spkState->TestFunc());
    EXPECT_EQ(0.0f, spkState->TestRef());
    EXPECT_EQ(47, spkState->GetDiskSize());
}

TEST(AlphaState, RecordHasTheBlendByteFirstAndTheReferenceLast)
{
    SmartPointer<AlphaState> spkState = new AlphaState;
    spkState->Blend() = true;
    spkState->TestRef() = 0.5f;
    std::vector<char> kBytes = SaveToBytes({ spkState });
    // The alpha record is 18 bytes, in the order LoadChecks builds by hand: a blend byte, two
    // ints, a byte, an int, then the float reference. The float therefore starts at 1 + 4 + 4 + 1
    // + 4 = 14.
    ASSERT_GE(kBytes.size(), 18u);
    // The record ends the buffer.
    const char* acRecord = kBytes.data() + kBytes.size() - 18;
    EXPECT_EQ(1, acRecord[0]);
    float fRef = 0.0f;
    std::memcpy(&fRef, acRecord + 14, sizeof(fRef));
    EXPECT_EQ(0.5f, fRef);
}

TEST(AlphaState, StreamRoundTripKeepsEveryField)
{
    SmartPointer<AlphaState> spkState = new AlphaState;
    spkState->Blend() = true;
    spkState->SrcBlendFactor() = AlphaState::SrcBlend::DST_COLOR;
    spkState->DstBlendFactor() = AlphaState::DstBlend::SRC_COLOR;
    spkState->Test() = true;
    spkState->TestFunc() = AlphaState::TestFunction::LESS;
    spkState->TestRef() = 0.75f;
    std::vector<char> kBytes = SaveToBytes({ spkState });

    Stream kStream;
    ASSERT_TRUE(kStream.Load(kBytes.data(), (int)kBytes.size())) << kStream.GetError();
    AlphaState* pkLoaded = DynamicCast<AlphaState>(kStream.GetObjectAt(0));
    ASSERT_NE(nullptr, pkLoaded);
    EXPECT_TRUE(pkLoaded->Blend());
    EXPECT_EQ(AlphaState::SrcBlend::DST_COLOR, pkLoaded->SrcBlendFactor());
    EXPECT_EQ(AlphaState::DstBlend::SRC_COLOR, pkLoaded->DstBlendFactor());
    EXPECT_TRUE(pkLoaded->Test());
    EXPECT_EQ(AlphaState::TestFunction::LESS, pkLoaded->TestFunc());
    EXPECT_EQ(0.75f, pkLoaded->TestRef());
}

TEST(AlphaState, LoadChecksEnumerationsAgainstTheirTables)
{
    // Each case writes one alpha record by hand, and bLoads says whether Load must accept it.
    struct Case { unsigned char ucBlend; int iSrc, iDst, iFunc; bool bLoads; };
    // From these cases, source blend is accepted from 0 to 8, destination blend from 0 to 7 and
    // test function from 0 to 7. One past the top, or a negative value, makes Load fail. The
    // lowest int is written as -2147483647 - 1 because the literal 2147483648 does not fit in int.
    const Case akCases[] = {
        { 1, 8, 7, 7, true },     // the last value of each table
        { 2, 0, 0, 0, true },     // any non-zero byte is true
        { 0, 9, 5, 7, false },
        { 0, -1, 5, 7, false },
        { 0, 4, 8, 7, false },
        { 0, 4, -1, 7, false },
        { 0, 4, 5, 8, false },
        { 0, 4, 5, -2147483647 - 1, false },
    };
    for (const Case& rkCase : akCases)
    {
        StreamBytes kBytes;
        // The header, top list and object part come first. The calls after them write the alpha
        // fields in record order.
        kBytes.Header().Top({ 1 }, 1).ObjectPart("TavAlphaState", 1);
        kBytes.Byte(rkCase.ucBlend).Int(rkCase.iSrc).Int(rkCase.iDst).Byte(0)
            .Int(rkCase.iFunc).Float(0.5f);
        // The live-object count is taken before the load and checked after RemoveAll, so a load
        // that fails partway must not leave any object it built alive.
        int iLive = Object::ms_iLiveObjects;
        Stream kStream;
        EXPECT_EQ(rkCase.bLoads, kStream.Load(kBytes.Data(), kBytes.Size()))
            << rkCase.iSrc << " " << rkCase.iDst << " " << rkCase.iFunc;
        if (rkCase.bLoads)
        {
            AlphaState* pkState = DynamicCast<AlphaState>(kStream.GetObjectAt(0));
            ASSERT_NE(nullptr, pkState);
            EXPECT_TRUE(pkState->Blend() == (rkCase.ucBlend != 0));
        }
        kStream.RemoveAll();
        EXPECT_EQ(iLive, Object::ms_iLiveObjects);
    }
}

TEST(AlphaState, PrintTree)
{
    SmartPointer<AlphaState> spkState = new AlphaState;
    spkState->SetName("glass");
    spkState->Test() = true;
    // PrintTree hands over a tree that the caller must delete, so it is held in a unique_ptr.
    std::unique_ptr<TextTree> pkTree(spkState->PrintTree());
    const char* aacExpected[] = {
        "TavAlphaState <glass>", "blend = false", "src blend = SRC_ALPHA",
        "dst blend = ONE_MINUS_SRC_ALPHA", "test = true", "test func = ALWAYS",
        "test ref = 0.000000"
    };
    // Seven lines: the type line with the name in angle brackets, then one line per alpha field in
    // record order, with the reference printed to six decimals.
    ASSERT_EQ(7, pkTree->GetTextCount());
    for (int i = 0; i < 7; i++)
        EXPECT_STREQ(aacExpected[i], pkTree->GetText(i));

    // Each base class gets a nested child tree carrying the same name: RenderState under
    // AlphaState, and Object under RenderState.
    ASSERT_EQ(1, pkTree->GetChildCount());
    TextTree* pkBase = pkTree->GetChild(0);
    ASSERT_EQ(1, pkBase->GetTextCount());
    EXPECT_STREQ("TavRenderState <glass>", pkBase->GetText(0));
    ASSERT_EQ(1, pkBase->GetChildCount());
    EXPECT_STREQ("TavObject <glass>", pkBase->GetChild(0)->GetText(0));
}

TEST(AlphaState, PrintTreeLeavesAnUnknownValueEmpty)
{
    SmartPointer<AlphaState> spkState = new AlphaState;
    // Source 9 and destination -1 lie outside their tables, the same values LoadChecks rejects.
    // QUANTITY names no test function.
    spkState->SrcBlendFactor() = (AlphaState::SrcBlend)9;
    spkState->DstBlendFactor() = (AlphaState::DstBlend)-1;
    spkState->TestFunc() = AlphaState::TestFunction::QUANTITY;
    std::unique_ptr<TextTree> pkTree(spkState->PrintTree());
    for (int i : { 2, 3, 5 })
        EXPECT_STREQ("", pkTree->GetText(i)) << "line " << i;
}
