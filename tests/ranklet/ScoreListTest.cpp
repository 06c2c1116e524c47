#include "ScoreList.h"

#include <QString>
#include <QStringDecoder>
#include <QUtf8StringView>
#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

using namespace Zyl;

namespace
{

const char gs_acSample[] = "\"A\",90,\"B\",80,\"C\",70,\"D\",60,\"E\",50\r\n";

std::string Describe (const ScoreList& rkList)
{
    std::string kText;
    for (int i = 0; i < ScoreList::ENTRY_COUNT; i++)
        kText += rkList.Get(i).m_kName + " " + std::to_string(rkList.Get(i).m_iScore) + ";";
    return kText;
}

// uiCode in UTF-8's iLength-byte form, whether or not that form is its
// shortest or a code point at all.
std::string Encode (char32_t uiCode, int iLength)
{
    if (iLength == 1)
        return std::string(1, (char)uiCode);
    static const unsigned char s_aucLeads[] = { 0, 0, 0xC0, 0xE0, 0xF0 };
    std::string kBytes(iLength, '\0');
    for (int i = iLength - 1; i > 0; i--, uiCode >>= 6)
        kBytes[i] = (char)(0x80 | (uiCode & 0x3F));
    kBytes[0] = (char)(s_aucLeads[iLength] | uiCode);
    return kBytes;
}

std::string EscapedBytes (std::string_view kBytes)
{
    static const char s_acDigits[] = "0123456789ABCDEF";
    std::string kEscaped;
    for (unsigned char ucByte : kBytes)
        kEscaped.append({ '\\', 'x', s_acDigits[ucByte >> 4], s_acDigits[ucByte & 0xF] });
    return kEscaped;
}

// Characters that a font draws as nothing although Unicode does not count
// them as format characters; Qt has no table of them.
bool IsInvisibleLetterOrMark (char32_t uiCode)
{
    const std::pair<char32_t, char32_t> akRanges[] =
    {
        { 0x034F, 0x034F }, { 0x115F, 0x1160 }, { 0x17B4, 0x17B5 }, { 0x180B, 0x180F },
        { 0x3164, 0x3164 }, { 0xFE00, 0xFE0F }, { 0xFFA0, 0xFFA0 }, { 0xE0100, 0xE01EF },
    };
    return std::any_of(std::begin(akRanges), std::end(akRanges),
        [uiCode](const std::pair<char32_t, char32_t>& rkRange)
        { return uiCode >= rkRange.first && uiCode <= rkRange.second; });
}

// Text cut by Qt's decoder into characters and the bytes that belong to
// none: a character is the shortest run of bytes from here that Qt reads
// as valid UTF-8.
std::vector<std::string_view> SplitByQt (std::string_view kText)
{
    std::vector<std::string_view> akUnits;
    akUnits.reserve(kText.size());
    for (std::size_t i = 0; i < kText.size();)
    {
        std::size_t uiLength = 1;
        while (uiLength <= 4 && i + uiLength <= kText.size()
            && !QUtf8StringView(kText.substr(i, uiLength)).isValidUtf8())
        {
            uiLength++;
        }
        if (uiLength > 4 || i + uiLength > kText.size())
            uiLength = 1;
        akUnits.push_back(kText.substr(i, uiLength));
        i += uiLength;
    }
    return akUnits;
}

// How a message may show a unit of SplitByQt: a byte that belongs to no
// character and a character that would break the line, turn the text
// around, hide or look blank (by Qt's Unicode tables) escaped byte by
// byte, any other character as it is; either where Qt's tables, older than
// the program's, know no such character.
std::vector<std::string> QuotedForms (std::string_view kUnit)
{
    std::string kEscaped = EscapedBytes(kUnit);
    if (!QUtf8StringView(kUnit).isValidUtf8())
        return { kEscaped };
    static QStringDecoder s_kDecoder(QStringDecoder::Utf8,
        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString kCharacter = s_kDecoder(kUnit);
    char32_t uiCode = kCharacter.size() == 1 ? kCharacter[0].unicode()
        : QChar::surrogateToUcs4(kCharacter[0], kCharacter[1]);
    switch (uiCode)
    {
    case U'\n': return { "\\n" };
    case U'\r': return { "\\r" };
    case U'\t': return { "\\t" };
    case U'\\': return { "\\\\" };
    case U'"': return { "\\\"" };
    }
    QChar::Category eCategory = QChar::category(uiCode);
    if (eCategory == QChar::Other_NotAssigned)
        return { std::string(kUnit), kEscaped };
    bool bShowsOddly = eCategory == QChar::Other_Format
        || eCategory == QChar::Other_Control || eCategory == QChar::Separator_Line
        || eCategory == QChar::Separator_Paragraph
        || (eCategory == QChar::Separator_Space && uiCode != U' ')
        || IsInvisibleLetterOrMark(uiCode);
    return { bShowsOddly ? kEscaped : std::string(kUnit) };
}

// Empty where Quote shows rkText as Qt's decoder and tables expect: its
// units in their forms, in double quotes, "..." after MAX_QUOTED_LENGTH
// units when more follow, and the whole valid UTF-8; else what went wrong.
std::string QuoteMismatch (const std::string& rkText)
{
    std::string kQuoted = ScoreList::Quote(rkText);
    std::vector<std::string_view> akUnits = SplitByQt(rkText);
    std::size_t uiShown = std::min<std::size_t>(akUnits.size(), ScoreList::MAX_QUOTED_LENGTH);
    std::size_t uiAt = 1;
    bool bMatches = kQuoted.compare(0, 1, "\"") == 0;
    for (std::size_t i = 0; bMatches && i < uiShown; i++)
    {
        std::vector<std::string> akForms = QuotedForms(akUnits[i]);
        auto itForm = std::find_if(akForms.begin(), akForms.end(),
            [&](const std::string& rkForm)
            { return kQuoted.compare(uiAt, rkForm.size(), rkForm) == 0; });
        bMatches = itForm != akForms.end();
        if (bMatches)
            uiAt += itForm->size();
    }
    bMatches = bMatches && kQuoted.substr(uiAt) == (uiShown < akUnits.size() ? "...\"" : "\"")
        && QUtf8StringView(kQuoted).isValidUtf8();
    return bMatches ? std::string() : EscapedBytes(rkText) + " quoted as " + kQuoted;
}

// Counts the texts that QuoteMismatch finds quoted wrongly and keeps the
// first few to show.
class MismatchTally
{
public:
    void Check (const std::string& rkText)
    {
        std::string kMismatch = QuoteMismatch(rkText);
        if (kMismatch.empty())
            return;
        if (m_iCount++ < 10)
            m_kShown += kMismatch + "\n";
    }

    void Expect () const
    {
        EXPECT_EQ(m_iCount, 0) << m_kShown;
    }

private:
    int m_iCount = 0;
    std::string m_kShown;
};

// Up to 48 bytes, most of them at UTF-8's edges: lead bytes of each length
// and the limits beside them, continuation bytes at the limits that
// overlong forms, surrogates and values above U+10FFFF reach, characters of
// every length (now and then overlong or cut short), and characters that
// show oddly.
std::string RandomText (std::mt19937& rkRandom)
{
    static const unsigned char s_aucEdgeBytes[] =
    {
        0x00, '\t', '\n', '"', '\\', 'a', ' ', 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF,
        0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4,
        0xF5, 0xF7, 0xF8, 0xFF,
    };
    static const char32_t s_auiEdgeCodes[] =
    {
        0x85, 0xA0, 0xAD, 0x34F, 0x115F, 0x17B4, 0x180B, 0x180E, 0x180F, 0x200B, 0x202E,
        0x3164, 0xD7FF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFE00, 0xFE0F, 0xFEFF,
        0xFFA0, 0xFFFD, 0xFFFF, 0x10000, 0xE0001, 0xE0100, 0xE01EF, 0x10FFFF, 0x110000,
    };
    std::string kText;
    while (kText.size() < 48 && rkRandom() % 24 != 0)
    {
        switch (rkRandom() % 4)
        {
        case 0:
            kText += (char)s_aucEdgeBytes[rkRandom() % std::size(s_aucEdgeBytes)];
            break;
        case 1:
            kText += (char)(rkRandom() % 256);
            break;
        default:
        {
            char32_t uiCode = rkRandom() % 2 != 0
                ? s_auiEdgeCodes[rkRandom() % std::size(s_auiEdgeCodes)]
                : (char32_t)(rkRandom() % (1u << (1 + rkRandom() % 21)));
            int iLength = uiCode < 0x80 ? 1 : uiCode < 0x800 ? 2 : uiCode < 0x10000 ? 3 : 4;
            if (rkRandom() % 8 == 0)
                iLength += (int)(rkRandom() % (5 - iLength));
            std::string kCharacter = Encode(uiCode, iLength);
            if (rkRandom() % 8 == 0)
                kCharacter.resize(rkRandom() % kCharacter.size());
            kText += kCharacter;
        }
        }
    }
    return kText;
}

}

TEST(ScoreList, PlacesANewScoreBelowEqualOnes)
{
    struct Case { int m_iScore; const char* m_acExpected; };
    const Case akCases[] =
    {
        { 80, "A 90;B 80;Z 80;C 70;D 60;" },
        { 95, "Z 95;A 90;B 80;C 70;D 60;" },
        { 90, "A 90;Z 90;B 80;C 70;D 60;" },
        { 55, "A 90;B 80;C 70;D 60;Z 55;" },
        { 51, "A 90;B 80;C 70;D 60;Z 51;" },
    };
    for (const Case& rkCase : akCases)
    {
        ScoreList kList = ScoreList::Parse(gs_acSample);
        ASSERT_TRUE(kList.Enters(rkCase.m_iScore)) << rkCase.m_iScore;
        kList.Insert("Z", rkCase.m_iScore);
        EXPECT_EQ(Describe(kList), rkCase.m_acExpected);
    }
    ScoreList kList = ScoreList::Parse(gs_acSample);
    EXPECT_FALSE(kList.Enters(50));
    EXPECT_FALSE(kList.Enters(10));
}

TEST(ScoreList, WritesQuotedNamesAndScoresOnOneCrLfLine)
{
    EXPECT_EQ(ScoreList::Parse(gs_acSample).Compose(), gs_acSample);
    EXPECT_EQ(ScoreList().Compose(), "\"Anonymous\",0,\"Anonymous\",0,"
        "\"Anonymous\",0,\"Anonymous\",0,\"Anonymous\",0\r\n");
}

TEST(ScoreList, ReadsBlanksAroundItemsAndAnyLineEnd)
{
    for (const char* acText : {
        " \"A\" , 90,\"B\",80,\"C\",70,\"D\",60,\"E\",\t50",
        "\"A\",90,\"B\",80,\"C\",70,\"D\",60,\"E\",50\n",
        "\"A\",90,\"B\",80,\"C\",70,\"D\",60,\"E\",50\r\n\r\n" })
    {
        EXPECT_EQ(ScoreList::Parse(acText).Compose(), gs_acSample) << acText;
    }
}

TEST(ScoreList, RefusesMalformedText)
{
    const std::string kLongName(33, 'n');
    const std::string akTexts[] =
    {
        "",
        "\"A\",90,\"B\",80,\"C\",70,\"D\",60",
        "\"A\",90,\"B\",80,\"C\",70,\"D\",60,\"E\",50,\"F\",40",
        "\"A\",90,\"B\",80,\"C\",70,\"D\",60,\"E\",50 x",
        "A,90,\"B\",80,\"C\",70,\"D\",60,\"E\",50",
        "\"A\",ninety,\"B\",80,\"C\",70,\"D\",60,\"E\",50",
        "\"A\",90.5,\"B\",80,\"C\",70,\"D\",60,\"E\",50",
        "\"A\",40000,\"B\",80,\"C\",70,\"D\",60,\"E\",50",
        "\"A\",90,\"B\",80,\"C\",70,\"D\",60,\"E,50",
        "\"A\"90,\"B\",80,\"C\",70,\"D\",60,\"E\",50",
        "\"A\tB\",90,\"B\",80,\"C\",70,\"D\",60,\"E\",50",
        "\"A\xFF\",90,\"B\",80,\"C\",70,\"D\",60,\"E\",50",
        "\"A\xED\xA0\x80\",90,\"B\",80,\"C\",70,\"D\",60,\"E\",50",
        "\"" + kLongName + "\",90,\"B\",80,\"C\",70,\"D\",60,\"E\",50",
    };
    for (const std::string& rkText : akTexts)
        EXPECT_THROW(ScoreList::Parse(rkText), std::runtime_error) << rkText;
}

// A refusal shows the bad name in a message box: only its start, with
// control characters and bytes that are not UTF-8 written out.
TEST(ScoreList, ARefusalQuotesAShortEscapedStartOfTheBadName)
{
    std::string kLines;
    for (int i = 0; i < 700; i++)
        kLines += "line\n";
    struct Case { std::string m_kName, m_kQuoted; };
    const Case akCases[] =
    {
        { kLines, "\"line\\nline\\nline\\nline\\nline\\nline\\nli...\"" },
        { std::string(40, 'n'), "\"" + std::string(32, 'n') + "...\"" },
        { "A\x01\tB\r\x7F", "\"A\\x01\\tB\\r\\x7F\"" },
        { "c1\xC2\x85\\", "\"c1\\xC2\\x85\\\\\"" },
        { "\xFFx\xC3\xA9", "\"\\xFFx\xC3\xA9\"" },
        // A right-to-left override would turn the rest of the message around.
        { "\x01" "ab\xE2\x80\xAE" "cd", "\"\\x01ab\\xE2\\x80\\xAEcd\"" },
        // Zero-width space and joiner, byte order mark, soft hyphen, a tag.
        { "\x01" "a\xE2\x80\x8B" "b\xE2\x80\x8D" "c\xEF\xBB\xBF" "d\xC2\xAD" "e\xF3\xA0\x81\x81",
            "\"\\x01a\\xE2\\x80\\x8Bb\\xE2\\x80\\x8Dc\\xEF\\xBB\\xBFd\\xC2\\xADe"
            "\\xF3\\xA0\\x81\\x81\"" },
        // Line and paragraph separators and spaces other than the blank;
        // a hyphen, a per mille sign and an ideograph show as they are.
        { "\x01" "a\xE2\x80\xA8" "b\xE2\x80\xA9" "c\xC2\xA0" "d\xE3\x80\x80" "e f"
            "\xE2\x80\x90\xE2\x80\xB0\xE4\xB8\xAD",
            "\"\\x01a\\xE2\\x80\\xA8b\\xE2\\x80\\xA9c\\xC2\\xA0d\\xE3\\x80\\x80e f"
            "\xE2\x80\x90\xE2\x80\xB0\xE4\xB8\xAD\"" },
        // A surrogate, overlong forms of a slash and a double quote, a value
        // above U+10FFFF and a character cut short: byte by byte.
        { "a\xED\xA0\x80" "b\xC0\xAF" "c\xE0\x80\xA2" "d\xF4\x90\x80\x80" "e\xE2\x80" "f",
            "\"a\\xED\\xA0\\x80b\\xC0\\xAFc\\xE0\\x80\\xA2d\\xF4\\x90\\x80\\x80e\\xE2\\x80f\"" },
        // Variation selectors, a Hangul filler and the combining grapheme
        // joiner show as nothing; an accent and an emoji show as they are.
        { "\x01" "a\xEF\xB8\x8F" "b\xF3\xA0\x84\x80" "c\xE3\x85\xA4" "d\xCD\x8F" "e\xCC\x81"
            "\xF0\x9F\x94\xA5",
            "\"\\x01a\\xEF\\xB8\\x8Fb\\xF3\\xA0\\x84\\x80c\\xE3\\x85\\xA4d\\xCD\\x8Fe\xCC\x81"
            "\xF0\x9F\x94\xA5\"" },
    };
    for (const Case& rkCase : akCases)
    {
        std::string kText = "\"" + rkCase.m_kName + "\",90,\"B\",80,\"C\",70,\"D\",60,\"E\",50";
        try
        {
            ScoreList::Parse(kText);
            ADD_FAILURE() << "read " << rkCase.m_kQuoted;
        }
        catch (const std::runtime_error& rkError)
        {
            EXPECT_EQ(std::string(rkError.what()), "the name " + rkCase.m_kQuoted
                + " is too long or holds control characters");
        }
    }
}

// Every value of up to 21 bits in each UTF-8 length that can hold it,
// quoted on its own: a character that Qt decodes shows as it is unless it
// would break the line, turn the message's text around, hide or look
// blank; every byte of an overlong form, a surrogate or a value above
// U+10FFFF is escaped.
TEST(ScoreList, EveryValueInEveryUtf8LengthIsQuotedAsItShowsOrByteByByte)
{
    static const char32_t s_auiLimits[] = { 0, 0x80, 0x800, 0x10000, 0x200000 };
    MismatchTally kTally;
    for (int iLength = 1; iLength <= 4; iLength++)
    {
        for (char32_t uiCode = 0; uiCode < s_auiLimits[iLength]; uiCode++)
            kTally.Check(Encode(uiCode, iLength));
    }
    kTally.Expect();
}

// Random bytes, mostly at UTF-8's edges, quoted: each byte that is part of
// no character Qt decodes escaped alone wherever it stands, the characters
// around it as in the test above, and the message valid UTF-8.
TEST(ScoreList, RandomBytesAreQuotedAsQtDecodesThem)
{
    std::mt19937 kRandom(28);
    MismatchTally kTally;
    for (int i = 0; i < 50000; i++)
        kTally.Check(RandomText(kRandom));
    kTally.Expect();
}

TEST(ScoreList, StoresNamesWithoutQuotesOrControlsAndAtMost32Characters)
{
    const std::string kE = "\xC3\xA9";     // e acute, two bytes
    std::string kManyE, kThirtyTwoE;
    for (int i = 0; i < 40; i++)
        kManyE += kE;
    for (int i = 0; i < 32; i++)
        kThirtyTwoE += kE;

    struct Case { std::string m_kName, m_kStored; };
    const Case akCases[] =
    {
        { "Zed", "Zed" },
        { "Smith, John", "Smith, John" },
        { "\"The\" Kid", "The Kid" },
        { "  two  blanks  ", "two  blanks" },
        { "tab\there\r\nline\x7F", "tabhereline" },
        { "c1\xC2\x85" "control", "c1control" },
        { "\xFF\"x\xA8y\xC3", "xy" },
        { "a\xED\xA0\x80" "b\xE0\x80\xA2" "c\xF0\x80\x80\xA2" "d\xF4\x90\x80\x80" "e", "abcde" },
        { "", "Anonymous" },
        { " \"\" ", "Anonymous" },
        { std::string(40, 'x'), std::string(32, 'x') },
        { kManyE, kThirtyTwoE },
    };
    for (const Case& rkCase : akCases)
        EXPECT_EQ(ScoreList::SanitiseName(rkCase.m_kName), rkCase.m_kStored) << rkCase.m_kName;
}

// Whatever a player types, the list written reads back as the same list.
TEST(ScoreList, StoredNamesRoundTrip)
{
    ScoreList kList;
    const char* aacNames[] = { "Smith, John", "say \"hi\"", " , ", "a\nb", "<b>x</b>" };
    for (const char* acName : aacNames)
        kList.Insert(acName, 40);
    std::string kText = kList.Compose();
    ScoreList kRead = ScoreList::Parse(kText);
    EXPECT_EQ(Describe(kRead), "Smith, John 40;say hi 40;, 40;ab 40;<b>x</b> 40;");
    EXPECT_EQ(kRead.Compose(), kText);
}
