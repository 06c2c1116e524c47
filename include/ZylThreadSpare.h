#ifndef ZYLTHREADSPARE_H
#define ZYLTHREADSPARE_H

#include <cstddef>
#include <limits>
#include <vector>

namespace Zyl
{

// The memory of arrays that a thread keeps from one call to the next, one
// spare array of each kind (Kind, a tag type, names what the array is for),
// so that calls that fill large arrays again and again neither ask the
// system for fresh memory nor fault in its pages every time. The spares of
// all kinds together hold at most MOST_BYTES_KEPT: an array that would
// take them past it is let go, and the calls that fill arrays that large
// take fresh memory each time. Once the thread's spares are destroyed, at
// its end, an array taken or kept (by an object of static or thread
// duration that dies after them) is left alone or let go.
class ThreadSpare
{
public:
    // The most bytes the spares of a thread hold together.
    static constexpr std::size_t MOST_BYTES_KEPT = std::size_t(16) << 20;

    // Empties the array, and lets it have the spare's memory where it has
    // less.
    template <class Kind, class T>
    static void Take (std::vector<T>& rkArray)
    {
        rkArray.clear();
        if (ms_bSparesGone)
            return;
        std::vector<T>& rkSpare = Spare<Kind, T>();
        if (rkArray.capacity() < rkSpare.capacity())
        {
            ms_uiBytesKept -= Bytes(rkSpare);
            rkArray.swap(rkSpare);
            ms_uiBytesKept += Bytes(rkSpare);
        }
    }

    // Empties the array; the thread keeps the larger memory of the array's
    // and the spare's, where it holds no more than uiMost elements and the
    // spares stay within MOST_BYTES_KEPT, and the other is let go.
    template <class Kind, class T>
    static void Keep (std::vector<T>& rkArray,
        std::size_t uiMost = std::numeric_limits<std::size_t>::max())
    {
        rkArray.clear();
        if (!ms_bSparesGone && rkArray.capacity() <= uiMost)
        {
            std::vector<T>& rkSpare = Spare<Kind, T>();
            const std::size_t uiSpare = Bytes(rkSpare), uiArray = Bytes(rkArray);
            if (uiArray > uiSpare && ms_uiBytesKept - uiSpare + uiArray <= MOST_BYTES_KEPT)
            {
                rkArray.swap(rkSpare);
                ms_uiBytesKept += uiArray - uiSpare;
            }
        }
        std::vector<T>().swap(rkArray);
    }

    // The bytes the thread's spares hold.
    static std::size_t BytesKept () { return ms_uiBytesKept; }

private:
    template <class T>
    struct Kept
    {
        ~Kept ()
        {
            ms_bSparesGone = true;
        }
        std::vector<T> m_kArray;
    };

    template <class T>
    static std::size_t Bytes (const std::vector<T>& rkArray)
    {
        return rkArray.capacity() * sizeof(T);
    }

    template <class Kind, class T>
    static std::vector<T>& Spare ()
    {
        static thread_local Kept<T> s_kKept;
        return s_kKept.m_kArray;
    }

    static inline thread_local bool ms_bSparesGone = false;
    static inline thread_local std::size_t ms_uiBytesKept = 0;
};

}

#endif
