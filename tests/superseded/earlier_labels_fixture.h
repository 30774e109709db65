#pragma once
// What the tests of the earlier product-label layouts share beside the layout fixture.

#include "tests/labels/layout_fixture.h"

#include <vector>

// The texts of a job as printed, in drawing order.
inline std::vector<QString> impressos(const std::vector<PrintOp>& textos) {
  std::vector<QString> out;
  out.reserve(textos.size());
  for (const PrintOp& t : textos) out.push_back(t.text);
  return out;
}
