/*
 * Splits a command-line text into blank- or tab-separated tokens inside one private copy of it.
 * The constructor walks the copy twice with ForEachToken. The first pass counts tokens to size the
 * pointer array; the second records each token's start and overwrites the separator after it with
 * a terminator. PrepareFlags then adds a used flag for each argument.
 */
#include "ZylCommandLine.h"
#include <climits>
#include <cstring>
#include <stdexcept>

namespace Zyl
{

static bool IsSeparator (char cChar)
{
    return cChar == ' ' || cChar == '\t';
}

// Visits the start of every token of the text, in order, and hands back the
// position just past its end.
template <class Visit>
static void ForEachToken (char* acText, Visit oVisit)
{
    char* pcAt = acText;
    while (*pcAt)
    {
        while (IsSeparator(*pcAt))
            pcAt++;
        if (!*pcAt)
            return;
        char* pcStart = pcAt;
        while (*pcAt && !IsSeparator(*pcAt))
            pcAt++;
        // The visitor returns where scanning resumes, which lets the second pass step past the
        // terminator it wrote.
        pcAt = oVisit(pcStart, pcAt);
    }
}

CommandLine::CommandLine (const char* acText)
    : m_iQuantity(0)
{
    if (!acText || !*acText)
        return;

    size_t uiLength = std::strlen(acText);
    m_acCopy.reset(new char[uiLength + 1]);
    std::memcpy(m_acCopy.get(), acText, uiLength + 1);

    size_t uiTokens = 0;
    ForEachToken(m_acCopy.get(), [&] (char*, char* pcEnd) { uiTokens++; return pcEnd; });
    if (uiTokens >= (size_t)INT_MAX)
        throw std::length_error("command line with more arguments than an int counts");

    m_iQuantity = (int)uiTokens + 1;
    m_apcArgument.reset(new char*[(size_t)m_iQuantity]);
    // Argument 0 reads up to the end of the first token, leading blanks included: " ab cd" gives "
    // ab", "ab" and "cd". All-blank text gives a count of 1.
    m_apcArgument[0] = m_acCopy.get();
    int iNext = 1;
    ForEachToken(m_acCopy.get(), [&] (char* pcStart, char* pcEnd)
    {
        m_apcArgument[iNext++] = pcStart;
        // Each token ends in place: its separator becomes the terminator.
        if (!*pcEnd)
            return pcEnd;
        *pcEnd = 0;
        return pcEnd + 1;
    });
    PrepareFlags();
}

CommandLine::~CommandLine ()
{
}

void CommandLine::PrepareFlags ()
{
    m_abUsed.reset(m_iQuantity > 0 ? new bool[(size_t)m_iQuantity]() : nullptr);
}

const char* CommandLine::Argument (int i) const
{
    return IsIndex(i) ? m_apcArgument[i] : nullptr;
}

bool CommandLine::Used (int i) const
{
    return IsIndex(i) && m_abUsed[i];
}

void CommandLine::SetUsed (int i, bool bUsed)
{
    if (IsIndex(i))
        m_abUsed[i] = bUsed;
}

}
