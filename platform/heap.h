#pragma once
// How the C library's allocator treats the program's heap, set once at start.

namespace heap {

// Called first thing in main, before Qt allocates anything. Qt's PDF writer reads each page's
// drawing back through a 10 MB buffer (16 MB once the byte array rounds it up), touching a
// few kilobytes of it, and frees it at the page's end. Left to itself the allocator maps
// such a block on its own, or grows the heap for it and gives the memory back when it is
// freed: every page then costs system calls and fresh page faults. Setting only a top pad
// helps in a fresh program, where the pad holds the block, but not once a large order has
// been loaded: the order's lines fill the top of the heap, and a pad also pins the size from
// which blocks are mapped at 128 KB, so each page maps and unmaps its buffer.
// So blocks under 32 MB come from the heap, and up to 64 MB of free heap stay with the
// program: the page's buffers are taken from memory it already holds. What the program keeps
// is bounded by that, whatever the size of the job; an order's buffers of 32 MB and more are
// still mapped on their own and go back to the system as soon as they are freed.
void keepForPages();

}  // namespace heap
