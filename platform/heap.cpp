#include "heap.h"

#include <malloc.h>

namespace heap {

void keepForPages() {
  // Setting either also stops the allocator from moving them itself as blocks are freed.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

}  // namespace heap
