#ifndef ZYLVISITWORD_H
#define ZYLVISITWORD_H

#include <cstddef>
#include <cstdint>

namespace Zyl
{

class Object;

// The one word that every object lends to the passes that must not
// allocate per object or keep tables of their own: the name searches, the
// prints (PrintMarks) and the release. It holds one of
//   0                    no pass has entered the object;
//   an id                the last pass that entered the object (a multiple
//                        of four, never 0);
//   an id | ENTERING     that pass has followed a link to the object, whose
//                        search has not yet taken it as that pass's own;
//   next waiting | 1     the object waits in its thread's release list,
//                        and the next object waiting after it is given
//                        (null at the end of the list).
// Objects are aligned to more than one byte, so a pointer's low bit is free
// to tell a waiting object from an entered one. A waiting object is being
// let go of: the passes skip it and never write its word, so the list
// stays whole.
//
// Passes nest to any depth and in any order: a class's search or print may
// start a search or print of its own (a hook), which may start another.
// Each pass takes an id never given before and marks what it enters with
// it, so it sees exactly what it would see alone. A pass nested
// in others overwrites marks that the passes under it still read: it keeps
// each word it overwrites that holds the mark of a pass still under way
// (ids only grow, so that is one compare against the id of the outermost
// pass) in a list of its thread, and puts the words back, newest first,
// when it ends. A pass that no other encloses keeps nothing. The list keeps
// its capacity for the thread's life, so a program allocates for it only
// until it has nested as deep over as many objects as it ever will; growing
// it may throw std::bad_alloc, before any word changes. An object that dies
// while its word is kept is struck from the list (a walk of the list, made
// only while a nested pass keeps words); a kept word is not put back while
// its object waits in a release list (that mark is lost, as any is when an
// object is let go of and taken again within a pass).
//
// A pass is under way while it follows a link or child (a Following lives
// on the stack for as long as the linked object's search or print runs)
// and, before that, from its start until its first object's class has
// followed its links: no other code of the engine runs for a pass once
// they are done. So a pass that follows nothing when another starts has
// ended, and so has one started inside a linked object's search or print
// by the time that link's Following ends, however it ended (by an
// exception too); it is ended then, its kept words put back. A class's
// search or print therefore calls its base's and follows its own links
// before it starts a pass of its own (a hook), as every class of the
// engine does; before its base's it may start passes only from other
// objects.
//
// Ids come from one counter for the whole process; everything else a
// thread keeps is its own and plain data, so that the passes work at any
// point of a thread's or the program's life, in static and thread_local
// destructors too. A graph is searched or printed by one thread at a time.
class VisitWord
{
public:
    // A link or child that the pass under way follows, for as long as the
    // linked object's search or print runs. Passes started meanwhile end
    // with it: they follow nothing by then.
    class Following
    {
    public:
        Following () { ms_iFollowing++; }

        ~Following ()
        {
            EndFinished();
            ms_iFollowing--;
        }

        Following (const Following&) = delete;
        Following& operator= (const Following&) = delete;
    };

    constexpr VisitWord () : m_uiWord(0) {}
    ~VisitWord ()
    {
        if (ms_kKept.m_uiQuantity > 0)
            Strike();
    }

    VisitWord (const VisitWord&) = delete;
    VisitWord& operator= (const VisitWord&) = delete;

    // A new pass on this thread, after those that have ended: it is nested
    // in those under way.
    static void Start ();

    // Ends the passes on this thread that follow nothing; true when there
    // were any.
    static bool EndFinished ()
    {
        if (ms_iFollowing != ms_iFollowedBefore)
            return false;
        EndFinishedPasses();
        return true;
    }

    // Marks the object as entered by the pass under way on this thread. False when that pass entered it before or the object waits to
    // be released; the word is then left as it is.
    bool Enter () { return Mark(0); }

    // The same for an object that the search under way reaches through a
    // link: Object's part of its search then takes it as the search's own.
    bool EnterThroughLink () { return Mark(ENTERING); }

    // Whether the search under way has reached the object through a link
    // and Object's part of its search has not taken it yet; if so, takes
    // it.
    bool TakeEntry ()
    {
        std::uintptr_t uiPass = ms_uiPass;
        if (m_uiWord != (uiPass | ENTERING))
            return false;
        m_uiWord = uiPass;
        return true;
    }

    // True when the pass under way on this thread has entered the object.
    bool Holds () const { return m_uiWord == ms_uiPass; }

    // Puts the object in a release list in front of pkNext (null allowed).
    void Wait (Object* pkNext)
    {
        m_uiWord = reinterpret_cast<std::uintptr_t>(pkNext) | WAITING;
    }

    // Takes the object out of its release list: returns the object that
    // waited after it, and leaves the word as for an object never entered.
    Object* StopWaiting ()
    {
        Object* pkNext = reinterpret_cast<Object*>(m_uiWord & ~WAITING);
        m_uiWord = 0;
        return pkNext;
    }

private:
    static constexpr std::uintptr_t WAITING = 1;
    static constexpr std::uintptr_t ENTERING = 2;
    // The pass under way when there is none: no word ever holds it, as ids
    // start at four.
    static constexpr std::uintptr_t NO_PASS = 2;

    // Marks the object with the id of the pass under way and the given
    // bits. An object that the pass reached through a link counts as
    // entered even if its class's search never took it.
    bool Mark (std::uintptr_t uiBits)
    {
        std::uintptr_t uiWord = m_uiWord;
        if ((uiWord & ~ENTERING) == ms_uiPass || (uiWord & WAITING) != 0)
            return false;
        if (uiWord >= ms_uiKeepFrom)
            Keep(uiWord);
        m_uiWord = ms_uiPass | uiBits;
        return true;
    }

    // A word that a nested pass overwrote, and its value; or, with no word,
    // part of what was under way where a nested pass started.
    struct Kept
    {
        std::uintptr_t* m_puiWord;
        std::uintptr_t m_uiValue;
    };

    // The thread's list of kept words; its array lives as long as the
    // thread (see ZylVisitWord.cpp).
    struct KeptList
    {
        Kept* m_akKept;
        std::size_t m_uiQuantity;
        std::size_t m_uiCapacity;
    };

    class ArrayRelease;

    static void Push (std::uintptr_t uiPass);
    static void EndFinishedPasses ();
    static void EndPass ();
    void Keep (std::uintptr_t uiWord);
    // Grows the list, if need be, so that it takes that many more entries.
    static void MakeRoom (std::size_t uiEntries);
    static void Append (std::uintptr_t* puiWord, std::uintptr_t uiValue);
    static void FreeArray ();
    // Strikes the dying word from the list.
    void Strike ();

    // The passes on this thread: how many; the id of the innermost (or
    // NO_PASS when there is none); how many links or children
    // are being followed on the thread, and how many were when the
    // innermost pass started (-1 when there is none); the id from which
    // the words it overwrites are kept (none while at most one pass is on
    // the thread); the kept words. Plain values, valid at any point of the
    // thread's life.
    static inline thread_local int ms_iDepth = 0;
    static inline thread_local std::uintptr_t ms_uiPass = NO_PASS;
    static inline thread_local int ms_iFollowing = 0;
    static inline thread_local int ms_iFollowedBefore = -1;
    static inline thread_local std::uintptr_t ms_uiKeepFrom = UINTPTR_MAX;
    static inline thread_local KeptList ms_kKept = { nullptr, 0, 0 };

    std::uintptr_t m_uiWord;
};

}

#endif
