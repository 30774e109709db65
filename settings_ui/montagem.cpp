/*
 * Builds the controls of the settings windows: each helper creates a child of pai, sets its object
 * name and geometry, and returns it, while janela_fixa turns a window into a fixed-size dialog.
 * Places are given in pixels, and twips converts twips to pixels.
 */
#include "montagem.h"

#include "platform/forms.h"
#include "platform/units.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace montagem {

// Each value is converted on its own, so the right edge is left plus width after rounding, not a
// separately rounded corner.
QRect twips(int left, int top, int width, int height) {
  return QRect(units::twipsToPixels(left), units::twipsToPixels(top), units::twipsToPixels(width),
               units::twipsToPixels(height));
}

void janela_fixa(QWidget* janela, const QString& titulo, int larguraTwips, int alturaTwips) {
  // A dialog frame with only a title and a close button, so there is no minimise or maximise
  // button.
  janela->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint);
  janela->setWindowTitle(titulo);
  janela->setFont(smallWindowFont());
  // A fixed size, so the user cannot resize the window.
  janela->setFixedSize(units::twipsToPixels(larguraTwips), units::twipsToPixels(alturaTwips));
}

QLabel* rotulo(QWidget* pai, const QString& nome, const QString& texto, const QRect& lugar) {
  auto* r = new QLabel(texto, pai);
  r->setObjectName(nome);
  r->setGeometry(lugar);
  // A caption wider than its place breaks into lines at blanks where the place is tall enough
  // for them, as the window system's labels do, instead of being cut.
  const QFontMetrics medida(r->font());
  // For example, with a 13-pixel line height, an 80-pixel caption in a 60-pixel place wraps only
  // when the place is at least 26 pixels tall.
  if (medida.horizontalAdvance(texto) > lugar.width() && lugar.height() >= 2 * medida.height())
    r->setWordWrap(true);
  return r;
}

QLineEdit* caixa(QWidget* pai, const QString& nome, const QRect& lugar) {
  auto* c = new QLineEdit(pai);
  c->setObjectName(nome);
  c->setGeometry(lugar);
  return c;
}

QPushButton* botao(QWidget* pai, const QString& nome, const QString& texto, const QRect& lugar) {
  auto* b = new QPushButton(texto, pai);
  b->setObjectName(nome);
  b->setGeometry(lugar);
  // A button that is not auto-default does not become the dialog's default button when it takes
  // the focus.
  b->setAutoDefault(false);
  pressOnEnter(b);
  return b;
}

QGroupBox* moldura(QWidget* pai, const QString& nome, const QString& titulo, const QRect& lugar) {
  auto* m = new QGroupBox(titulo, pai);
  m->setObjectName(nome);
  m->setGeometry(lugar);
  return m;
}

QRadioButton* opcao(QWidget* pai, const QString& nome, const QString& texto, const QRect& lugar) {
  auto* o = new QRadioButton(texto, pai);
  o->setObjectName(nome);
  o->setGeometry(lugar);
  return o;
}

QWidget* area_branca(QWidget* pai, const QString& nome, const QRect& lugar) {
  auto* a = new QWidget(pai);
  a->setObjectName(nome);
  a->setGeometry(lugar);
  QPalette p = a->palette();
  p.setColor(QPalette::Window, Qt::white);
  a->setPalette(p);
  // A plain QWidget paints no background unless autoFillBackground is on, so without it the white
  // palette colour would not show.
  a->setAutoFillBackground(true);
  return a;
}

}  // namespace montagem
