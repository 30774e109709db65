#include "regras_entrada.h"

#include "aviso.h"
#include "pedido.h"

#include "labels/module1.h"
#include "platform/forms.h"
#include "platform/text.h"
#include "platform/unhandled.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>

namespace {

void pinta(QLineEdit* obj, const QColor& cor) {
  QPalette p = obj->palette();
  p.setColor(QPalette::Base, cor);
  obj->setPalette(p);
}

constexpr int kCtrlA = 1;
constexpr int kBackspace = 8;
constexpr int kDelete = 127;

// The character code a Key Press would see: Ctrl with a letter gives the control code
// (Ctrl+A 1, Ctrl+C 3, Ctrl+V 22), whatever text the platform put in the event.
int codigo_caractere(const QKeyEvent* e) {
  if ((e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
    return e->key() - Qt::Key_A + 1;
  const QString t = e->text();
  return t.isEmpty() ? 0 : t.at(0).unicode();
}

class FiltroCaixa : public QObject {
 public:
  FiltroCaixa(QLineEdit* caixa, FiltroTecla filtro, std::function<void()> aoEnter)
      : QObject(caixa), caixa_(caixa), filtro_(filtro), aoEnter_(std::move(aoEnter)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (filtro_ == FiltroTecla::Numero && cola(event)) return true;
    if (event->type() != QEvent::KeyPress || repassando_) return false;
    auto* e = static_cast<QKeyEvent*>(event);
    // Keys that never reach a Key Press: focus moves, Delete, arrows and the like.
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) return false;
    const int codigo = codigo_caractere(e);
    if (codigo == 0 || codigo == kDelete) return false;
    bool segue = false;
    unhandled::guard([&] {
      if (codigo == kTeclaEnter && aoEnter_) aoEnter_();
      if (!caixa_) return;
      const int novo = filtro_ == FiltroTecla::Numero ? Numero(codigo) : Mais(codigo);
      if (novo == 0) return;
      if (filtro_ == FiltroTecla::Numero && novo >= '0' && novo <= '9' && passa_do_limite(novo))
        return;
      if (novo == codigo) {
        segue = true;
        return;
      }
      // The key goes on with the replaced character.
      QKeyEvent trocada(QEvent::KeyPress, e->key(), e->modifiers(), QString(QChar(novo)));
      repassando_ = true;
      QApplication::sendEvent(caixa_, &trocada);
    });
    repassando_ = false;
    return !segue;
  }

 private:
  // Whether the event pastes text into the box by a route other than a typed character:
  // Shift+Insert, or the middle button pasting the selection.
  static bool cola(QEvent* event) {
    switch (event->type()) {
      case QEvent::KeyPress:
        return static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste);
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
      default:
        return false;
    }
  }

  // Whether typing the digit would give the box a value above the largest quantity.
  bool passa_do_limite(int digito) const {
    QString texto = caixa_->text();
    if (caixa_->hasSelectedText()) {
      texto.replace(caixa_->selectionStart(), caixa_->selectedText().size(), QChar(digito));
    } else {
      texto.insert(caixa_->cursorPosition(), QChar(digito));
    }
    const auto valor = pedido::quantidade(texto);
    return !valor || *valor > kMaiorQuantidade;
  }

  QPointer<QLineEdit> caixa_;
  FiltroTecla filtro_;
  std::function<void()> aoEnter_;
  bool repassando_ = false;
};

}  // namespace

void seleciona(QLineEdit* obj) { seleciona_texto(obj); }

void entra1(QLineEdit* obj) {
  pinta(obj, kCorFoco);
  seleciona(obj);
}

void sai1(QLineEdit* obj) { pinta(obj, kCorNormal); }

void proximo(int tecla) {
  if (tecla != kTeclaEnter && tecla != kTeclaAbaixo && tecla != kTeclaAcima) return;
  const bool voltar = tecla == kTeclaAcima;
  const int avisos = avisos_mostrados();
  QMetaObject::invokeMethod(
      qApp,
      [voltar, avisos] {
        if (avisos_mostrados() != avisos) return;
        sendTab(voltar);
      },
      Qt::QueuedConnection);
}

int codigo_tecla(const QKeyEvent* evento) {
  switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return kTeclaEnter;
    case Qt::Key_Up:
      return kTeclaAcima;
    case Qt::Key_Down:
      return kTeclaAbaixo;
    default:
      return 0;
  }
}

int Numero(int tecla) {
  if ((tecla >= '0' && tecla <= '9') || tecla == kBackspace || tecla == kCtrlA) return tecla;
  return 0;
}

int Mais(int tecla) {
  // Upper case by the rules of the files' code page: a capital that Windows-1252 lacks ("µ"
  // would become a Greek "Μ") leaves the character as typed.
  return text::upper(QString(QChar(static_cast<char16_t>(tecla)))).at(0).unicode();
}

void filtra_teclas(QLineEdit* caixa, FiltroTecla filtro, std::function<void()> aoEnter) {
  caixa->installEventFilter(new FiltroCaixa(caixa, filtro, std::move(aoEnter)));
  commitsAsKeyPresses(caixa);
  if (filtro == FiltroTecla::Numero) {
    // Only typing fills a quantity box: no pasting by any key, button or menu, no dropped text.
    caixa->setContextMenuPolicy(Qt::NoContextMenu);
    caixa->setAcceptDrops(false);
  }
}
