/*
 * Stores the RotinasPackTag pointer handed in; it is null until one is set.
 */
#include "rotinas_pack_tag.h"

namespace {
RotinasPackTag* g_rotinas = nullptr;
}

void setRotinasPackTag(RotinasPackTag* rotinas) { g_rotinas = rotinas; }

RotinasPackTag* rotinasPackTag() { return g_rotinas; }
