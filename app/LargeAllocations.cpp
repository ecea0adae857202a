// Large blocks from operator new ask the system for huge pages. Opening a big
// file makes the editor allocate room for its whole text and as much again
// for the text's styles at once, and fill both with zeros: with 4 KB pages
// that is a page fault every 4 KB, a fifth of the whole open of a 10 MB file.
// With the advice the first writes fault once per 2 MB. Small blocks, and
// every block on a system without huge pages, are allocated as before.
//
// Replacing the global operator new in the program replaces it for the
// libraries too (the editor component allocates its buffers with new);
// operator new[] and the nothrow forms call this one. Delete is the
// library's own: the block comes from malloc, as the library's would.

#include "platform/FreshMemory.h"

#include <cstdlib>
#include <new>

namespace {

// Below this a block is as likely to reuse warm heap as to be fresh, and too
// small to hold more than a few huge pages.
constexpr std::size_t kLargeBlock = std::size_t{8} << 20;

} // namespace

void* operator new(std::size_t size)
{
    if (size == 0)
        size = 1;
    for (;;) {
        if (void* block = std::malloc(size)) {
            if (size >= kLargeBlock)
                Platform::AdviseFreshLargeBuffer(block, size);
            return block;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
    }
}
