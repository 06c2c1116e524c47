#ifndef ALLOCATIONFAILURE_H
#define ALLOCATIONFAILURE_H

#include <cstddef>

// Makes one allocation fail as it does when memory runs out: while an
// object of this class lives, the allocations of exactly uiSize bytes (of
// any size for ANY_SIZE) that the thread makes through the global operator
// new are counted, and the one numbered iFailAt (from 1) throws
// std::bad_alloc. The test program's global operator new is replaced for
// this; outside such a scope it only allocates.
class AllocationFailure
{
public:
    static constexpr std::size_t ANY_SIZE = 0;

    AllocationFailure (std::size_t uiSize, int iFailAt);
    ~AllocationFailure ();

    AllocationFailure (const AllocationFailure&) = delete;
    AllocationFailure& operator= (const AllocationFailure&) = delete;

    // The allocations of the size counted so far, the failed one included.
    int Count () const;
};

#endif
