// Links that lead again and again to one object: a print shows the object
// in full once.
#include "SharedLinks.h"
#include "ZylAlphaState.h"
#include "ZylBezierMesh.h"
#include "ZylLightNode.h"
#include "ZylLightState.h"
#include "ZylPointLight.h"
#include "ZylTextTree.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>

using namespace Zyl;

namespace
{

// The trees in the print whose type line is the given one: how many show
// the object in full, and how many are short ("printed above").
void CountTrees (const TextTree* pkTree, const std::string& rkTypeLine, int& riFull,
    int& riShort)
{
    if (pkTree->GetTextCount() > 0 && pkTree->GetText(0) && rkTypeLine == pkTree->GetText(0))
    {
        bool bShort = pkTree->GetTextCount() == 2 && pkTree->GetChildCount() == 0
            && std::string("printed above") == pkTree->GetText(1);
        (bShort ? riShort : riFull)++;
    }
    for (int i = 0; i < pkTree->GetChildCount(); i++)
    {
        if (pkTree->GetChild(i))
            CountTrees(pkTree->GetChild(i), rkTypeLine, riFull, riShort);
    }
}

}

TEST(SharedLinks, APrintShowsEachObjectInFullOnceHoweverManyLinksLeadToIt)
{
    // Each of the scene's links but the first gets a short tree.
    struct Case
    {
        const char* m_acLabel;
        // The scene, and the object that many of its links lead to.
        std::function<SmartPointer<Node> (Object*&)> m_oBuild;
        const char* m_acTypeLine;
        int m_iLinks;
    };
    const Case akCase[] = {
        { "a mesh of 12 Bezier meshes, children of one node", [] (Object*& rpkShared) {
            TopLevel kTop = MakeBezierMeshesSharingAMesh(2, 12, false);
            SmartPointer<Node> spkNode = DynamicCast<Node>(static_cast<Object*>(kTop[0]));
            rpkShared = const_cast<TriMesh*>(DynamicCast<BezierMesh>(spkNode->GetChildAt(0))
                ->GetMesh());
            return spkNode;
        }, "TavTriMesh <shared>", 12 },
        { "a render state of 5 children", [] (Object*& rpkShared) {
            SmartPointer<Node> spkNode = new Node(5, 1);
            rpkShared = new AlphaState;
            for (int i = 0; i < 5; i++)
            {
                Node* pkChild = new Node(1, 1);
                pkChild->AttachRenderState(static_cast<RenderState*>(rpkShared));
                spkNode->AddChild(pkChild);
            }
            return spkNode;
        }, "TavAlphaState <shared>", 5 },
        { "a light of 3 light nodes and their node's light state", [] (Object*& rpkShared) {
            SmartPointer<Node> spkNode = new Node(3, 1);
            Light* pkLight = new PointLight;
            rpkShared = pkLight;
            LightState* pkState = new LightState;
            pkState->AttachLight(pkLight);
            spkNode->AttachRenderState(pkState);
            for (int i = 0; i < 3; i++)
                spkNode->AddChild(new LightNode(pkLight, 1, 1));
            return spkNode;
        }, "TavPointLight <shared>", 4 },
    };
    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(rkCase.m_acLabel);
        Object* pkShared = nullptr;
        SmartPointer<Node> spkScene = rkCase.m_oBuild(pkShared);
        pkShared->SetName("shared");
        std::unique_ptr<TextTree> kTree(spkScene->PrintTree());
        int iFull = 0, iShort = 0;
        CountTrees(kTree.get(), rkCase.m_acTypeLine, iFull, iShort);
        EXPECT_EQ(1, iFull);
        EXPECT_EQ(rkCase.m_iLinks - 1, iShort);
    }
}
