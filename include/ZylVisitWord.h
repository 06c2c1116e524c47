#ifndef ZYLVISITWORD_H
#define ZYLVISITWORD_H

#include <algorithm>
#include <cstdint>

namespace Zyl
{

class Object;

// The one word that every object lends to the passes that must not
// allocate or keep tables of their own: the name searches, the print of
// effect nodes (PrintMarks) and the release. It holds one of
//   0                    the object has not been entered by a pass;
//   an id                the last search or print that entered the object;
//   an id | BOTH         that pass and the pass of the other kind under way
//                        when it entered the object (see Enter);
//   next waiting | 1     the object waits in its thread's release list,
//                        and the next object waiting after it is given
//                        (null at the end of the list).
// Objects are aligned to more than two bytes, so a pointer's low bit is
// free to tell a waiting object from an entered one, and the next bit is 0
// in a waiting object's word. A waiting object is being let go of: the
// passes skip it and never write its word, so the list stays whole.
class VisitWord
{
public:
    // The two kinds of pass that mark objects. One of each may be under way
    // on a thread, one inside the other (a class's search may print an
    // effect node, an effect node's print may search): each keeps the
    // other's marks.
    enum Pass
    {
        SEARCH,
        PRINT
    };

    constexpr VisitWord () : m_uiWord(0) {}

    VisitWord (const VisitWord&) = delete;
    VisitWord& operator= (const VisitWord&) = delete;

    // A new pass of the kind on this thread: it takes an id never given
    // before, from one counter for the whole process, and so follows any
    // pass of the other kind under way.
    static void Start (Pass ePass);

    // Marks the object as entered by the pass of the kind under way on this
    // thread. False when that pass entered it before or the object waits to
    // be released; the word is then left as it is.
    bool Enter (Pass ePass)
    {
        std::uintptr_t uiPass = ms_auiPass[ePass];
        if (IsWaiting() || Marks(uiPass))
            return false;
        // Of two passes that have both entered the object the later one's id
        // is kept, with BOTH: an earlier pass reads it as its own mark, as
        // a later pass of the other kind could have entered the object only
        // while it was under way, inside it.
        std::uintptr_t uiOther = ms_auiPass[1 - ePass];
        m_uiWord = uiOther != 0 && Marks(uiOther) ? (std::max(uiPass, uiOther) | BOTH) : uiPass;
        return true;
    }

    // True when the pass of the kind under way on this thread has entered
    // the object.
    bool Holds (Pass ePass) const { return Marks(ms_auiPass[ePass]); }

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
    static constexpr std::uintptr_t BOTH = 2;

    bool IsWaiting () const { return (m_uiWord & WAITING) != 0; }
    // Whether the pass of the id (not 0) has entered the object: its own
    // mark, or a later pass's that it had entered too. A waiting object's
    // word, odd and without BOTH, never reads as a mark.
    bool Marks (std::uintptr_t uiPass) const
    {
        std::uintptr_t uiMark = m_uiWord & ~BOTH;
        return uiMark == uiPass || ((m_uiWord & BOTH) != 0 && uiMark > uiPass);
    }

    // The id of the last pass of each kind on this thread (0 for none).
    // Plain values, so that the passes work at any point of a thread's or
    // the program's life; the id of a pass that has ended marks nothing a
    // later pass could take for its own.
    static inline thread_local std::uintptr_t ms_auiPass[2] = { 0, 0 };

    std::uintptr_t m_uiWord;
};

}

#endif
