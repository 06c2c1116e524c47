#ifndef RANDOMPICKS_H
#define RANDOMPICKS_H

#include <random>
#include <vector>

// The choices of a randomized scene, repeatable from its seed.
class RandomPicks
{
public:
    explicit RandomPicks (unsigned int uiSeed) : m_kRandom(uiSeed) {}

    // 0 to iCount - 1.
    int Pick (int iCount)
    {
        return std::uniform_int_distribution<int>(0, iCount - 1)(m_kRandom);
    }

    // One of the values, which must not be empty.
    template <class T>
    T Any (const std::vector<T>& rkFrom)
    {
        return rkFrom[(size_t)Pick((int)rkFrom.size())];
    }

private:
    std::mt19937 m_kRandom;
};

#endif
