/*
 * Checks TextFont's default face, size, style and colour, that each newly constructed font takes
 * the ID one past the previous font's, and that copying or assigning a font carries over its ID
 * and settings without using up a new ID.
 */
#include "ZylTextFont.h"
#include <gtest/gtest.h>

using namespace Zyl;

TEST(TextFont, DefaultsAreArial18PlainWhite)
{
    TextFont kFont;
    EXPECT_EQ("Arial", kFont.GetFace());
    EXPECT_EQ(18, kFont.GetSize());
    EXPECT_FALSE(kFont.IsBold());
    EXPECT_FALSE(kFont.IsItalic());
    EXPECT_EQ(ColorRGB::WHITE, kFont.GetColor());
}

TEST(TextFont, EachNewFontTakesTheNextID)
{
    TextFont kFirst;
    TextFont kSecond;
    TextFont kThird;
    EXPECT_EQ(kFirst.GetID() + 1, kSecond.GetID());
    EXPECT_EQ(kSecond.GetID() + 1, kThird.GetID());
}

TEST(TextFont, ACopyNamesTheSameFont)
{
    TextFont kSource;
    // GetFace and GetColor are assigned through here, and the copies below are expected to show
    // these values.
    kSource.GetFace() = "Serif";
    kSource.SetSize(24);
    kSource.SetBold(true);
    kSource.SetItalic(true);
    kSource.GetColor() = ColorRGB(0.25f, 0.5f, 0.75f);

    TextFont kAssigned;
    // Saved before the assignment, because the assignment overwrites kAssigned's ID with the
    // source's.
    const int iAssignedID = kAssigned.GetID();
    kAssigned = kSource;
    const TextFont kCopied(kSource);
    const TextFont* apkCopies[] = { &kAssigned, &kCopied };
    for (const TextFont* pkCopy : apkCopies)
    {
        EXPECT_EQ(kSource.GetID(), pkCopy->GetID());
        EXPECT_EQ("Serif", pkCopy->GetFace());
        EXPECT_EQ(24, pkCopy->GetSize());
        EXPECT_TRUE(pkCopy->IsBold());
        EXPECT_TRUE(pkCopy->IsItalic());
        EXPECT_EQ(ColorRGB(0.25f, 0.5f, 0.75f), pkCopy->GetColor());
    }
    // Copies take no ID: the next font follows the last one constructed.
    TextFont kNext;
    EXPECT_EQ(iAssignedID + 1, kNext.GetID());
}
