#ifndef SCORELIST_H
#define SCORELIST_H

#include <string>

namespace Zyl
{

struct ScoreEntry
{
    std::string m_kName;
    int m_iScore;
};

// A level's five best scores, best first, and their file text: one line,
// ended by CR LF, of ten comma-separated items, each name in double quotes
// and each score a decimal integer ("A",90,"B",80,...).
class ScoreList
{
public:
    enum
    {
        ENTRY_COUNT = 5,
        MAX_NAME_LENGTH = 32,   // characters (UTF-8 code points)
        MAX_QUOTED_LENGTH = 32, // characters of a text that a message quotes
        MIN_SCORE = -32768,     // the scores a file may hold
        MAX_SCORE = 32767
    };

    // The name of a player who gives none.
    static const char ms_acDefaultName[];

    // Five entries of the default name with score 0.
    ScoreList ();

    // iPlace in 0 .. ENTRY_COUNT - 1.
    const ScoreEntry& Get (int iPlace) const;

    // A score enters the list when it beats the fifth entry.
    bool Enters (int iScore) const;

    // Puts the sanitised name with a score that enters above the first
    // entry whose score it beats (below equal scores), moving the entries
    // below it down and dropping the last; returns its place.
    int Insert (const std::string& rkName, int iScore);

    std::string Compose () const;

    // Throws std::runtime_error telling what is malformed.
    static ScoreList Parse (const std::string& rkText);

    // The name as stored: without double quotes, control characters and
    // bytes that are not UTF-8, without blanks at either end, at most
    // MAX_NAME_LENGTH characters; the default name when nothing is left.
    static std::string SanitiseName (const std::string& rkName);

    // Outside text as a message quotes it, so that the message stays short
    // and on its lines: in double quotes, at most MAX_QUOTED_LENGTH
    // characters and "..." when there is more, each control character,
    // backslash, double quote and byte that is not part of a well-formed
    // UTF-8 character (a stray or missing continuation byte, an overlong
    // form, a surrogate, a code point above U+10FFFF) written out as in C
    // ("\n", "\\", "\x01"), and so each character that would turn the
    // message's text around, hide or look blank (Unicode's format
    // characters, variation selectors and fillers, and its separators but
    // the blank: "\xE2\x80\xAE").
    static std::string Quote (const std::string& rkText);

private:
    ScoreEntry m_akEntries[ENTRY_COUNT];
};

}

#endif
