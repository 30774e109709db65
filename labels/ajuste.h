#pragma once
// The numbers of a shrink to fit, one set per text of a layout: product labels and cartons
// lower a font the same way and differ only in these.

// From the start size, lower the size by the step while the text is wider than the limit, at
// most so many times.
struct Ajuste {
  double inicioPt;
  double passoPt;
  double limiteMm;
  int reducoesMax;
  // The description may stand at the limit only as it comes; once shrunk it must go below.
  bool abaixoDoLimiteAposReduzir = false;

  // Whether a text this wide fits after so many reductions.
  bool cabe(double larguraMm, int reducoes) const {
    if (abaixoDoLimiteAposReduzir && reducoes > 0) return larguraMm < limiteMm;
    return larguraMm <= limiteMm;
  }
};
