/*
 * Checks the text formatters that build print-tree lines, and how TextTree grows its slots. Each
 * formatter hands back a newly allocated C string, which Take copies into a std::string and frees.
 * The expected texts fix the exact spelling of each line: FLT_MAX and -FLT_MAX print as INFINITY
 * and -INFINITY, a null name drops the angle brackets, and a 5000-character name comes back whole.
 */
#include "ZylBoundingSphere.h"
#include "ZylColorRGB.h"
#include "ZylController.h"
#include "ZylMatrix3.h"
#include "ZylQuaternion.h"
#include "ZylTextTree.h"
#include "ZylVector3.h"
#include <gtest/gtest.h>
#include <cfloat>
#include <memory>
#include <string>

using namespace Zyl;

namespace
{

// Takes ownership of a new[]-allocated string. The std::string copy is built before kOwned frees
// the buffer with delete[] when the function returns.
std::string Take (char* acText)
{
    std::unique_ptr<char[]> kOwned(acText);
    return std::string(acText);
}

}

TEST(TextTree, Formatters)
{
    struct Case { std::string kActual; const char* acExpected; };
    // A name far longer than any fixed line buffer, so a formatter that cut or overflowed at a set
    // size would fail here.
    const std::string kLongName(5000, 'n');
    const Case akCases[] = {
        { Take(FormatTypeLine(Controller::ms_kTypeRecord, "root")), "TavController <root>" },
        { Take(FormatTypeLine(Controller::ms_kTypeRecord, nullptr)), "TavController" },
        { Take(FormatTypeLine(TypeRecord(nullptr, nullptr), nullptr)), "" },
        { Take(FormatBool("force cull =", false)), "force cull = false" },
        { Take(FormatBool("on =", true)), "on = true" },
        { Take(FormatInt("count =", -3)), "count = -3" },
        { Take(FormatUnsigned("ID =", 4000000000u)), "ID = 4000000000" },
        { Take(FormatFloat("value =", 1.0f)), "value = 1.000000" },
        { Take(FormatFloat("value =", FLT_MAX)), "value = INFINITY" },
        { Take(FormatFloat("value =", -FLT_MAX)), "value = -INFINITY" },
        { Take(FormatString("name =", "abc")), "name = abc" },
        { Take(FormatColor("colour =", ColorRGB(1.0f, 0.5f, 0.0f))),
            "colour = (r: 1.000000, g: 0.500000, b: 0.000000)" },
        { Take(FormatMatrix("rotate =", Matrix3(1, 2, 3, 4, 5, 6, 7, 8, 9))),
            "rotate = [c0:(1.000,4.000,7.000),c1:(2.000,5.000,8.000),c2:(3.000,6.000,9.000)]" },
        { Take(FormatQuaternion("q =", Quaternion(1, 0, 0.5f, 0))),
            "q = (w: 1.000, x: 0.000, y: 0.500, z: 0.000)" },
        { Take(FormatVector("at =", Vector3(1.0f, FLT_MAX, -2.0f))),
            "at = (x: 1.000000, y: INFINITY, z: -2.000000)" },
        { Take(FormatSphere("bound =", BoundingSphere(Vector3(0, 1, 2), 3))),
            "bound = (x: 0.000000, y: 1.000000, z: 2.000000, r: 3.000000)" },
        { Take(FormatTypeLine(Controller::ms_kTypeRecord, kLongName.c_str())).substr(0, 15),
            "TavController <" },
    };
    for (const Case& rkCase : akCases)
        EXPECT_EQ(rkCase.acExpected, rkCase.kActual);

    std::string kLong = Take(FormatTypeLine(Controller::ms_kTypeRecord, kLongName.c_str()));
    // The line is the type name, " <", the name and ">". "TavController" is 13 characters, and 13
    // + 2 + 1 gives the 16 extra.
    EXPECT_EQ(kLongName.size() + 16, kLong.size());
    EXPECT_EQ('>', kLong.back());
}

TEST(TextTree, SlotsGrowPastTheEnd)
{
    // The expected counts below are the contract: text slot 5 makes exactly 6 texts, while child
    // slot 1 makes 4 children.
    TextTree kTree(2, 0, 0, 3);
    // SetText hands back the text that slot held before, null for a slot just grown into.
    EXPECT_EQ(nullptr, kTree.SetText(5, DuplicateText("five")));
    ASSERT_EQ(6, kTree.GetTextCount());
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(nullptr, kTree.GetText(i));
    EXPECT_STREQ("five", kTree.GetText(5));

    // The returned previous text belongs to the caller, so unique_ptr<char[]> frees it.
    std::unique_ptr<char[]> kPrevious(kTree.SetText(5, DuplicateText("again")));
    EXPECT_STREQ("five", kPrevious.get());

    kTree.SetChild(1, new TextTree(0, 0, 0, 0));
    EXPECT_EQ(4, kTree.GetChildCount()) << "index 1 plus a grow step of 3";
    EXPECT_EQ(nullptr, kTree.GetChild(0));
}
