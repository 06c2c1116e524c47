/*
 * Skips white space, then copies characters until white space or the end of the input; the white
 * space that ends a word is consumed.
 */
#include "WordReader.h"

namespace Zyl
{

namespace
{

// The C locale's white space, whatever locale the program runs in.
bool IsSpace (int iChar)
{
    return iChar == ' ' || iChar == '\t' || iChar == '\n' || iChar == '\r'
        || iChar == '\v' || iChar == '\f';
}

}

WordReader::Result WordReader::Next (std::istream& rkInput,
    std::size_t uiMaxLength, std::string& rkWord)
{
    rkWord.clear();
    std::istream::int_type iChar = rkInput.get();
    while (iChar != std::istream::traits_type::eof() && IsSpace(iChar))
        iChar = rkInput.get();

    while (iChar != std::istream::traits_type::eof() && !IsSpace(iChar))
    {
        // A character past uiMaxLength is put back, so the next call continues mid-word; a word of
        // exactly uiMaxLength characters is WORD_OK.
        if (rkWord.size() == uiMaxLength)
        {
            rkInput.unget();
            return WORD_TOO_LONG;
        }
        rkWord.push_back(std::istream::traits_type::to_char_type(iChar));
        iChar = rkInput.get();
    }
    return rkWord.empty() ? WORD_NONE : WORD_OK;
}

}
