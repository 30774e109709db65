#pragma once
// The operator's input rules in the main window: the focused text box in light yellow with
// its text selected, Enter and the arrows moving between fields, capitals in the order,
// company and colour boxes, and digits only in the quantity boxes.

#include <QColor>

#include <functional>

class QKeyEvent;
class QLineEdit;

inline const QColor kCorFoco(255, 255, 192);
inline const QColor kCorNormal(255, 255, 255);

// Key codes the field moves look at.
inline constexpr int kTeclaEnter = 13;
inline constexpr int kTeclaAcima = 38;
inline constexpr int kTeclaAbaixo = 40;

// Got focus of a text box: light yellow, then its text selected.
void entra1(QLineEdit* obj);
// Lost focus of a text box: white again.
void sai1(QLineEdit* obj);
// Selects from the start for the length of the trimmed text.
void seleciona(QLineEdit* obj);

// Enter and the Down arrow move to the next field, the Up arrow to the previous one, once
// the running event has ended; the key itself is not consumed. A message box shown before
// the move happens takes it, so the focus stays where the operator was.
void proximo(int tecla);
// The key code of a Key Down: 13, 38, 40 for Enter and the arrows, 0 for anything else.
int codigo_tecla(const QKeyEvent* evento);

// Key Press filters: the character code to keep, or 0 to cancel the key.
int Numero(int tecla);  // digits, Backspace and Ctrl+A
int Mais(int tecla);    // the upper-case form of the character

enum class FiltroTecla {
  Maiusculas,  // letters become capitals
  Numero,      // digits, Backspace and Ctrl+A, up to 32767
};

// Applies a Key Press filter to a text box. The Enter character is handed to `aoEnter`
// (when given) before the filter sees it.
void filtra_teclas(QLineEdit* caixa, FiltroTecla filtro, std::function<void()> aoEnter = {});

// The largest quantity a box takes from the keyboard.
inline constexpr int kMaiorQuantidade = 32767;
