#include "platform/rtl/StartupHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

// The sanitizers bring their own allocator; the C library's settings would mean nothing there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KAROMIL_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define KAROMIL_SANITIZER_ALLOCATOR 1
#endif
#endif

#ifndef KAROMIL_SANITIZER_ALLOCATOR
namespace {

constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
constexpr uintptr_t kPage = 4096;
// What the start-up of the program allocates, with room to spare: the heap's first region is
// made this large at once, since a region it grows by later is not advised like the first.
constexpr int kStartupPad = 32 << 20;
// The largest block still taken from the heap: the C library's own upper limit for its sliding
// threshold, where a long-running program ends up anyway.
constexpr int kLargestHeapBlock = 32 << 20;

}  // namespace
#endif

void PrepareStartupHeap() noexcept {
#ifndef KAROMIL_SANITIZER_ALLOCATOR
    static bool done = false;
    if (done) return;
    done = true;
    if (mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock) != 1 || mallopt(M_TOP_PAD, kStartupPad) != 1) return;
    // The heap begins one page short of a huge-page boundary, so that its first huge page holds
    // the start's first two megabytes whatever address the break was given (advised at a random
    // offset into the heap, it would lie partly beyond what the start uses and be resident all
    // the same). The first page takes the heap's own first words: a page touched before the
    // advice keeps its whole huge page from being made.
    const uintptr_t initial = reinterpret_cast<uintptr_t>(sbrk(0));
    const uintptr_t boundary = (initial + kPage + kHugePage - 1) & ~(kHugePage - 1);
    (void)sbrk(static_cast<intptr_t>(boundary - kPage - initial));  // address space only: never touched
    // The first block makes the heap's first region, padded.
    void* first = malloc(1);
    if (!first) return;
    const uintptr_t at = reinterpret_cast<uintptr_t>(first);
    const uintptr_t brk = reinterpret_cast<uintptr_t>(sbrk(0));
    // One huge page only: what the start uses beyond it lies in small pages, resident as far as
    // it is used. Only where the block lies in the region just made (a heap that could not grow
    // by brk lies elsewhere). Advice only: a kernel without huge pages refuses it and nothing
    // changes.
    if (at >= boundary - kPage && at < boundary && boundary + kHugePage <= brk)
        (void)madvise(reinterpret_cast<void*>(boundary), kHugePage, MADV_HUGEPAGE);
    free(first);
#endif
}
