#ifndef ZYLVISITWORD_H
#define ZYLVISITWORD_H

#include <cstdint>

namespace Zyl
{

// The word that every object lends to the name searches, so that they need
// no table of their own: 0 while no search has entered the object, else the
// id of the last search that entered it.
class VisitWord
{
public:
    constexpr VisitWord () : m_uiWord(0) {}

    VisitWord (const VisitWord&) = delete;
    VisitWord& operator= (const VisitWord&) = delete;

    // Marks the object as entered by the search of the given (non-zero) id.
    // False when that search entered it before.
    bool Enter (std::uintptr_t uiSearch)
    {
        if (m_uiWord == uiSearch)
            return false;
        m_uiWord = uiSearch;
        return true;
    }

private:
    std::uintptr_t m_uiWord;
};

}

#endif
