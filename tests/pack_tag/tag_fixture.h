#pragma once
// The hang-tag tests' page: the six margins at their built-in values, a job that starts in
// the left-hand column, and tag pictures of known physical widths.

#include "pack_tag_fixture.h"

#include <QColor>

class TagTest : public PackTagTest {
 protected:
  void novo_trabalho() override;

  // A plain picture of a physical size, so the 300 mm source region can be checked.
  static Picture figura(QColor cor, double larguraMm, double alturaMm);
  // The recorded texts and pictures of one page.
  std::vector<PrintOp> da_pagina(PrintOp::Kind tipo, int pagina);
};
