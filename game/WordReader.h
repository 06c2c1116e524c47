#ifndef WORDREADER_H
#define WORDREADER_H

#include <cstddef>
#include <istream>
#include <string>

namespace Zyl
{

// Reads white-space-delimited words from the small text files the programs
// exchange, never holding more than a bounded number of characters of a word,
// whatever the file holds.
class WordReader
{
public:
    enum Result
    {
        WORD_NONE,      // only white space up to the end
        WORD_OK,
        WORD_TOO_LONG   // the word holds its first uiMaxLength characters
    };

    static Result Next (std::istream& rkInput, std::size_t uiMaxLength,
        std::string& rkWord);
};

}

#endif
