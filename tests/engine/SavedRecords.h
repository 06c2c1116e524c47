#ifndef SAVEDRECORDS_H
#define SAVEDRECORDS_H

#include "ZylNode.h"
#include <cstddef>
#include <string>
#include <vector>

// A saved stream cut into the part before the records and the records, so
// that the records can be put into any order.
struct SavedRecords
{
    std::vector<char> kHead;
    std::vector<std::vector<char>> kRecords;
    // Why the save refused the records, empty when it did not.
    std::string kError;

    // The bytes with the records in the order given (record indices).
    std::vector<char> Bytes (const std::vector<size_t>& rkOrder) const;
    std::vector<size_t> SavedOrder () const;
};

// The stream of the object and what it reaches, cut into its records,
// which a save refused for its links has written all the same; throws
// std::runtime_error with the stream's message when they are not all
// written.
SavedRecords SaveRecords (Zyl::Object* pkTop);

// A tree as deep as given: a spine of nodes, each with that many leaves and
// the next spine node as its last child, so that the saved records come
// level by level from the top down.
Zyl::SmartPointer<Zyl::Node> SpineWithLeaves (int iDepth, int iLeaves);

#endif
