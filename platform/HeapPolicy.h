#ifndef HEAPPOLICY_H
#define HEAPPOLICY_H

namespace Zyl
{

// How the C library's heap treats memory a program frees. By default it
// serves big blocks from fresh mappings and hands freed memory at the top of
// the heap back to the system; a frame of drawing takes and frees megabytes
// (the GL driver's copy of the window's picture among them), so every frame
// would fault the same pages in again.
class HeapPolicy
{
public:
    // Keeps freed memory in the heap for the next frame's blocks.
    static void KeepFreedMemory ();
};

}

#endif
