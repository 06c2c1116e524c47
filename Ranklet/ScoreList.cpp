#include "ScoreList.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <stdexcept>

namespace Zyl
{

const char ScoreList::ms_acDefaultName[] = "Anonymous";

namespace
{

// The code point that the lead byte at uiStart and the uiLength - 1
// continuation bytes after it encode (the caller has checked that they are
// continuation bytes).
char32_t CodePoint (const std::string& rkText, std::size_t uiStart, std::size_t uiLength)
{
    static const unsigned char s_aucLeadBits[] = { 0, 0x7F, 0x1F, 0x0F, 0x07 };
    char32_t uiCode = (unsigned char)rkText[uiStart] & s_aucLeadBits[uiLength];
    for (std::size_t i = 1; i < uiLength; i++)
        uiCode = (uiCode << 6) | ((unsigned char)rkText[uiStart + i] & 0x3F);
    return uiCode;
}

// The byte length of the well-formed UTF-8 character starting at uiStart,
// or 0 when none starts there: none starts at a continuation byte, at a
// lead byte without all its continuation bytes, nor at an overlong form, a
// surrogate or a value above U+10FFFF (which lax decoders read as other
// characters, an overlong form as a quote or a control byte). Names are
// cut and counted by whole characters, and a broken sequence can never
// hide a quote or a control byte inside what looks like one character.
std::size_t CharacterLength (const std::string& rkText, std::size_t uiStart)
{
    static const char32_t s_auiSmallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
    unsigned char ucLead = (unsigned char)rkText[uiStart];
    std::size_t uiLength = ucLead < 0x80 ? 1 : ucLead < 0xC0 ? 0
        : ucLead < 0xE0 ? 2 : ucLead < 0xF0 ? 3 : ucLead < 0xF8 ? 4 : 0;
    if (uiLength == 0 || uiLength > rkText.size() - uiStart)
        return 0;
    for (std::size_t i = 1; i < uiLength; i++)
    {
        if (((unsigned char)rkText[uiStart + i] & 0xC0) != 0x80)
            return 0;
    }
    char32_t uiCode = CodePoint(rkText, uiStart, uiLength);
    bool bWellFormed = uiCode >= s_auiSmallest[uiLength] && uiCode <= 0x10FFFF
        && (uiCode < 0xD800 || uiCode > 0xDFFF);
    return bWellFormed ? uiLength : 0;
}

// C0 controls, DEL, and the C1 controls U+0080 to U+009F.
bool IsControl (const std::string& rkText, std::size_t uiStart, std::size_t uiLength)
{
    unsigned char ucLead = (unsigned char)rkText[uiStart];
    if (uiLength == 1)
        return ucLead < 0x20 || ucLead == 0x7F;
    return uiLength == 2 && ucLead == 0xC2
        && (unsigned char)rkText[uiStart + 1] < 0xA0;
}

// Characters that change how the text around them shows, or that show as
// nothing or as blank lines: Unicode's format characters (direction marks,
// overrides and isolates, zero-width spaces and joiners, the byte order
// mark, tags), the other characters that a font draws as nothing (variation
// selectors, the combining grapheme joiner, Hangul fillers, Khmer's
// inherent vowels, Mongolian's free variation selectors) and the
// separators other than the blank (line and paragraph separators, spaces
// of other widths).
bool IsHiddenOrSeparator (char32_t uiCode)
{
    struct Range { char32_t m_uiFirst, m_uiLast; };
    static constexpr Range s_akRanges[] =
    {
        { 0x00A0, 0x00A0 }, { 0x00AD, 0x00AD }, { 0x034F, 0x034F }, { 0x0600, 0x0605 },
        { 0x061C, 0x061C }, { 0x06DD, 0x06DD }, { 0x070F, 0x070F }, { 0x0890, 0x0891 },
        { 0x08E2, 0x08E2 }, { 0x115F, 0x1160 }, { 0x1680, 0x1680 }, { 0x17B4, 0x17B5 },
        { 0x180B, 0x180F }, { 0x2000, 0x200F }, { 0x2028, 0x202F }, { 0x205F, 0x2064 },
        { 0x2066, 0x206F }, { 0x3000, 0x3000 }, { 0x3164, 0x3164 }, { 0xFE00, 0xFE0F },
        { 0xFEFF, 0xFEFF }, { 0xFFA0, 0xFFA0 }, { 0xFFF9, 0xFFFB }, { 0x110BD, 0x110BD },
        { 0x110CD, 0x110CD }, { 0x13430, 0x1343F }, { 0x1BCA0, 0x1BCA3 },
        { 0x1D173, 0x1D17A }, { 0xE0001, 0xE0001 }, { 0xE0020, 0xE007F },
        { 0xE0100, 0xE01EF },
    };
    for (const Range& rkRange : s_akRanges)
    {
        if (uiCode >= rkRange.m_uiFirst && uiCode <= rkRange.m_uiLast)
            return true;
    }
    return false;
}

bool IsStoredName (const std::string& rkName)
{
    int iCount = 0;
    for (std::size_t i = 0; i < rkName.size(); iCount++)
    {
        std::size_t uiLength = CharacterLength(rkName, i);
        if (uiLength == 0 || IsControl(rkName, i, uiLength))
            return false;
        i += uiLength;
    }
    return iCount <= ScoreList::MAX_NAME_LENGTH;
}

// The character as Quote writes it.
std::string Escape (const std::string& rkText, std::size_t uiStart, std::size_t uiLength)
{
    static const char s_acHex[] = "0123456789ABCDEF";
    char cFirst = rkText[uiStart];
    if (uiLength > 0 && !IsControl(rkText, uiStart, uiLength)
        && !IsHiddenOrSeparator(CodePoint(rkText, uiStart, uiLength)))
    {
        if (cFirst == '\\' || cFirst == '"')
            return std::string(1, '\\') + cFirst;
        return rkText.substr(uiStart, uiLength);
    }
    switch (cFirst)
    {
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    }
    // A control, hidden or separator character byte by byte; a byte that
    // starts no character alone.
    std::string kEscaped;
    for (std::size_t i = 0; i < std::max<std::size_t>(uiLength, 1); i++)
    {
        unsigned char ucByte = (unsigned char)rkText[uiStart + i];
        kEscaped += std::string("\\x") + s_acHex[ucByte >> 4] + s_acHex[ucByte & 0xF];
    }
    return kEscaped;
}

std::string TrimBlanks (const std::string& rkText)
{
    std::size_t uiFirst = rkText.find_first_not_of(' ');
    if (uiFirst == std::string::npos)
        return std::string();
    return rkText.substr(uiFirst, rkText.find_last_not_of(' ') - uiFirst + 1);
}

// Reads the score list's text item by item.
class ScoreListReader
{
public:
    explicit ScoreListReader (const std::string& rkText)
        :
        m_rkText(rkText),
        m_uiNext(0)
    {
    }

    void ExpectComma ()
    {
        SkipBlanks();
        if (!Take(','))
            Fail("a comma");
    }

    std::string ReadName ()
    {
        SkipBlanks();
        if (!Take('"'))
            Fail("a name in double quotes");
        std::size_t uiEnd = m_rkText.find('"', m_uiNext);
        if (uiEnd == std::string::npos)
            throw std::runtime_error("a name has no closing double quote");
        std::string kName = m_rkText.substr(m_uiNext, uiEnd - m_uiNext);
        if (!IsStoredName(kName))
        {
            throw std::runtime_error("the name " + ScoreList::Quote(TrimBlanks(kName))
                + " is too long or holds control characters");
        }
        m_uiNext = uiEnd + 1;
        return kName;
    }

    int ReadScore ()
    {
        SkipBlanks();
        const char* acStart = m_rkText.data() + m_uiNext;
        const char* acEnd = m_rkText.data() + m_rkText.size();
        int iScore = 0;
        std::from_chars_result kResult = std::from_chars(acStart, acEnd, iScore);
        if (kResult.ec != std::errc() || kResult.ptr == acStart
            || iScore < ScoreList::MIN_SCORE || iScore > ScoreList::MAX_SCORE)
        {
            Fail("a score from " + std::to_string(ScoreList::MIN_SCORE) + " to "
                + std::to_string(ScoreList::MAX_SCORE));
        }
        m_uiNext = (std::size_t)(kResult.ptr - m_rkText.data());
        return iScore;
    }

    void ExpectEnd ()
    {
        while (m_uiNext < m_rkText.size()
            && std::string(" \t\r\n").find(m_rkText[m_uiNext]) != std::string::npos)
        {
            m_uiNext++;
        }
        if (m_uiNext != m_rkText.size())
            Fail("the end of the line after the fifth score");
    }

private:
    void SkipBlanks ()
    {
        while (m_uiNext < m_rkText.size()
            && (m_rkText[m_uiNext] == ' ' || m_rkText[m_uiNext] == '\t'))
        {
            m_uiNext++;
        }
    }

    bool Take (char cExpected)
    {
        if (m_uiNext < m_rkText.size() && m_rkText[m_uiNext] == cExpected)
        {
            m_uiNext++;
            return true;
        }
        return false;
    }

    [[noreturn]] void Fail (const std::string& rkExpected) const
    {
        throw std::runtime_error("expected " + rkExpected + " at character "
            + std::to_string(m_uiNext + 1));
    }

    const std::string& m_rkText;
    std::size_t m_uiNext;
};

}

ScoreList::ScoreList ()
{
    for (ScoreEntry& rkEntry : m_akEntries)
        rkEntry = ScoreEntry{ ms_acDefaultName, 0 };
}

const ScoreEntry& ScoreList::Get (int iPlace) const
{
    assert(iPlace >= 0 && iPlace < ENTRY_COUNT);
    return m_akEntries[iPlace];
}

bool ScoreList::Enters (int iScore) const
{
    return m_akEntries[ENTRY_COUNT - 1].m_iScore < iScore;
}

int ScoreList::Insert (const std::string& rkName, int iScore)
{
    assert(Enters(iScore));
    int iPlace = 0;
    while (iPlace < ENTRY_COUNT - 1 && iScore <= m_akEntries[iPlace].m_iScore)
        iPlace++;
    for (int i = ENTRY_COUNT - 1; i > iPlace; i--)
        m_akEntries[i] = m_akEntries[i - 1];
    m_akEntries[iPlace] = ScoreEntry{ SanitiseName(rkName), iScore };
    return iPlace;
}

std::string ScoreList::Compose () const
{
    std::string kText;
    for (int i = 0; i < ENTRY_COUNT; i++)
    {
        if (i > 0)
            kText += ',';
        kText += '"' + m_akEntries[i].m_kName + "\","
            + std::to_string(m_akEntries[i].m_iScore);
    }
    return kText + "\r\n";
}

ScoreList ScoreList::Parse (const std::string& rkText)
{
    ScoreList kList;
    ScoreListReader kReader(rkText);
    for (int i = 0; i < ENTRY_COUNT; i++)
    {
        if (i > 0)
            kReader.ExpectComma();
        kList.m_akEntries[i].m_kName = kReader.ReadName();
        kReader.ExpectComma();
        kList.m_akEntries[i].m_iScore = kReader.ReadScore();
    }
    kReader.ExpectEnd();
    return kList;
}

std::string ScoreList::SanitiseName (const std::string& rkName)
{
    std::string kKept;
    for (std::size_t i = 0; i < rkName.size();)
    {
        std::size_t uiLength = CharacterLength(rkName, i);
        if (uiLength == 0)
        {
            i++;
            continue;
        }
        if (rkName[i] != '"' && !IsControl(rkName, i, uiLength))
            kKept.append(rkName, i, uiLength);
        i += uiLength;
    }
    kKept = TrimBlanks(kKept);

    std::size_t uiCut = 0;
    for (int iCount = 0; uiCut < kKept.size() && iCount < MAX_NAME_LENGTH; iCount++)
        uiCut += CharacterLength(kKept, uiCut);
    kKept = TrimBlanks(kKept.substr(0, uiCut));

    return kKept.empty() ? std::string(ms_acDefaultName) : kKept;
}

std::string ScoreList::Quote (const std::string& rkText)
{
    std::string kQuoted = "\"";
    std::size_t i = 0;
    for (int iCount = 0; i < rkText.size() && iCount < MAX_QUOTED_LENGTH; iCount++)
    {
        std::size_t uiLength = CharacterLength(rkText, i);
        kQuoted += Escape(rkText, i, uiLength);
        i += std::max<std::size_t>(uiLength, 1);
    }
    return kQuoted + (i < rkText.size() ? "...\"" : "\"");
}

}
