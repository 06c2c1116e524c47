#ifndef ZYLVISITWORD_H
#define ZYLVISITWORD_H

#include <cstdint>

namespace Zyl
{

class Object;

// The one word that every object lends to the passes that must not
// allocate or keep tables of their own: the name searches, the print of
// effect nodes (PrintMarks) and the release. It holds one of
//   0                    the object has not been entered by a pass;
//   an even id           the last search or print that entered the object;
//   next waiting | 1     the object waits in its thread's release list,
//                        and the next object waiting after it is given
//                        (null at the end of the list).
// Objects are aligned to more than one byte, so a pointer's low bit is free
// to tell a waiting object from an entered one. A waiting object is being
// let go of: the passes skip it and never write its word, so the list
// stays whole.
class VisitWord
{
public:
    constexpr VisitWord () : m_uiWord(0) {}

    // A new id for a pass that marks the objects it enters (a name search,
    // the print of an effect node): even, never 0, never given before, from
    // one counter for the whole process.
    static std::uintptr_t NewId ();

    VisitWord (const VisitWord&) = delete;
    VisitWord& operator= (const VisitWord&) = delete;

    // Marks the object as entered by the search of the given (even, non-zero)
    // id. False when that search entered it before or the object waits to be
    // released; the word is then left as it is.
    bool Enter (std::uintptr_t uiSearch)
    {
        if (m_uiWord == uiSearch || IsWaiting())
            return false;
        m_uiWord = uiSearch;
        return true;
    }

    // True when the pass of the given id has entered the object.
    bool Holds (std::uintptr_t uiId) const { return m_uiWord == uiId; }

    // Puts the object in a release list in front of pkNext (null allowed).
    void Wait (Object* pkNext)
    {
        m_uiWord = reinterpret_cast<std::uintptr_t>(pkNext) | WAITING;
    }

    // Takes the object out of its release list: returns the object that
    // waited after it, and leaves the word as for an object never searched.
    Object* StopWaiting ()
    {
        Object* pkNext = reinterpret_cast<Object*>(m_uiWord & ~WAITING);
        m_uiWord = 0;
        return pkNext;
    }

private:
    static constexpr std::uintptr_t WAITING = 1;

    bool IsWaiting () const { return (m_uiWord & WAITING) != 0; }

    std::uintptr_t m_uiWord;
};

}

#endif
