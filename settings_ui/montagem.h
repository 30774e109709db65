#pragma once
// Small helpers shared by the windows of this folder: control placement in twips (the
// windows were drawn in twips, at the fixed 15 twips per pixel), the frame of a dialog-like
// window, and the guard that keeps a failure inside an event handler.

#include <QRect>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace montagem {

// A rectangle given in twips (left, top, width, height), in pixels.
QRect twips(int left, int top, int width, int height);

// A top-level window with a fixed client area, a title, a close box and the font of the small
// windows (Liberation Sans 8 pt), no minimise or
// maximise box. It is a dialog-like window, never a tool window: a tool window does not
// count as a window of the program, so the program would end under it when the main
// window closes.
void janela_fixa(QWidget* janela, const QString& titulo, int larguraTwips, int alturaTwips);

// Controls placed in twips, each named as the control it is. The window's font must be set
// before its controls are made: a label whose caption is wider than its place with that font
// breaks the caption into lines where the place is tall enough.
QLabel* rotulo(QWidget* pai, const QString& nome, const QString& texto, const QRect& lugar);
QLineEdit* caixa(QWidget* pai, const QString& nome, const QRect& lugar);
QPushButton* botao(QWidget* pai, const QString& nome, const QString& texto, const QRect& lugar);
QGroupBox* moldura(QWidget* pai, const QString& nome, const QString& titulo, const QRect& lugar);
QRadioButton* opcao(QWidget* pai, const QString& nome, const QString& texto, const QRect& lugar);
// A white area without border.
QWidget* area_branca(QWidget* pai, const QString& nome, const QRect& lugar);

// Runs an event handler's body; nothing it throws leaves the handler.
template <class F>
void trata_evento(F&& corpo) noexcept {
  try {
    corpo();
  } catch (...) {
  }
}

}  // namespace montagem
