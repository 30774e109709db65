#pragma once
// The steps the four test prints share.

#include <optional>

class JanelaImpressao;
class JanelaMargens;
class QLineEdit;

namespace passos_teste {

// True when every margin box of the window gives a number. Otherwise "Informe a Margem...",
// the focus on the first box that is blank or not a number, and false.
bool margens_informadas(JanelaMargens& frm);

// The margin of a box that margens_informadas (or primeira_sem_margem) accepted.
float margem(const QLineEdit* caixa);

// The size choice: the first cell of the grid with a quantity whose size has an EAN in the
// order, its codes left in lblbarra and lblmaster by the lookup; none when no cell does. The
// quantity only decides whether a size takes part: a test print is always one row.
std::optional<int> primeiro_tamanho(JanelaImpressao& janela);

// A test print is one row: two labels.
inline constexpr int kEtiquetasTeste = 2;

}  // namespace passos_teste
