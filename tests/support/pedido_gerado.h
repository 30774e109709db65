#pragma once
// Box-front orders of real size, made on the fly: a 50,000-line order is 4 MB, too big to
// keep in the repository, and tests and benchmarks need the same one.

#include <QString>
#include <QStringList>

namespace pedido_gerado {

inline constexpr int kTamanhos = 14;

// The data line of product `produto` (from 0) in size `tamanho` (0 to 13): a 15-field
// box-front line. Products are told apart by a 7-character code, a description and a
// colour; the fourth product of every four has the first one's code and description and a
// colour that differs only in letter case ("Preto" against "PRETO"): a key of its own. Odd products
// carry a price, even ones "0,00" with a complement and a subsegment long enough to be shrunk on
// the label.
QString linha(int produto, int tamanho);
// The size caption and quantity of that line.
QString tamanho(int tamanho);
int quantidade(int produto, int tamanho);
// The product key as the product list shows it.
QString chave(int produto);

// A whole order file: the banner line, then `produtos` x 14 lines, size by size, so every
// product's lines are spread over the whole file.
QStringList pedido(int produtos);

// The same order in the form the order system writes: a heading line, every field padded to
// its column (the quantity right-aligned, so each line starts with blanks, the texts
// left-aligned), accented letters in colours and descriptions and a dash of the code page's
// own range (0x96) in the subsegment. Each product is a key of its own, as in `pedido`.
QStringList pedido_preenchido(int produtos);

}  // namespace pedido_gerado
