#include "HeapPolicy.h"
#include <malloc.h>

namespace Zyl
{

namespace
{

// The largest threshold the library takes for serving blocks from the heap
// rather than from their own mappings; it bounds the memory kept, too.
constexpr int HEAP_BLOCK_LIMIT = 32 * 1024 * 1024;

}

void HeapPolicy::KeepFreedMemory ()
{
    mallopt(M_MMAP_THRESHOLD, HEAP_BLOCK_LIMIT);
    mallopt(M_TRIM_THRESHOLD, 2 * HEAP_BLOCK_LIMIT);
}

}
