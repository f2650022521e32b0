#pragma once
// The heap a program starts with.
//
// Starting a window program touches a few thousand fresh pages: the objects of its windows, the
// caches of its libraries and the window's back buffer. Each first touch of a page is a trap into
// the kernel, and on a virtual machine one costs about 10 µs, more than the work done on most
// pages. PrepareStartupHeap has the C library's heap hand out those first megabytes from memory
// the kernel may back with 2 MB pages, one trap each, and has the back buffers and other blocks
// up to 32 MB taken from that heap instead of mappings of their own.
//
// Call it once, before anything else allocates (the program does it before the libraries it
// links initialise). It changes what the program does in nothing but speed and memory: the heap
// keeps up to 32 MB spare at its top from then on, of which only pages once touched are
// resident. Where huge pages are not to be had the advice is refused and the rest still holds;
// under the sanitizers, whose allocator is not the C library's, it does nothing.

void PrepareStartupHeap() noexcept;
