#include "caixa_margem.h"

#include "montagem.h"

#include "labels/module1.h"
#include "platform/forms.h"
#include "platform/text.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEscape = 27;

// The character code a Key Press sees for a key, or 0 when the key types no character
// (arrows, Delete, Home, a lone modifier). Ctrl with a letter gives its control code
// (Ctrl+C 3, Ctrl+V 22), whatever text the platform put in the event.
int codigo_caractere(const QKeyEvent* e) {
  if ((e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
    return e->key() - Qt::Key_A + 1;
  switch (e->key()) {
    case Qt::Key_Backspace:
      return kBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return kEnter;
    case Qt::Key_Escape:
      return kEscape;
    case Qt::Key_Delete:
      return 0;
    default:
      break;
  }
  const QString t = e->text();
  if (t.isEmpty() || t.at(0).unicode() == 127) return 0;
  return t.at(0).unicode();
}

class RegrasMargem : public QObject {
 public:
  RegrasMargem(QLineEdit* caixa, int maximo) : QObject(caixa), caixa_(caixa), maximo_(maximo) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !caixa_) return false;
    auto* e = static_cast<QKeyEvent*>(event);
    // Tab moves the focus before any character is typed.
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) return false;
    const int codigo = codigo_caractere(e);
    if (codigo == 0) return false;
    bool consumida = true;
    montagem::trata_evento([&] {
      const int novo = filtra_decimal(codigo);
      if (novo == 0 || cheia(novo)) return;
      if (novo == codigo) {
        consumida = false;
        return;
      }
      // The key goes on as the replaced character (a "." typed becomes ",").
      caixa_->insert(QString(QChar(novo)));
    });
    return consumida;
  }

 private:
  // Whether a typed character would take the box past its limit.
  bool cheia(int novo) const {
    if (maximo_ <= 0 || novo == kBackspace) return false;
    return caixa_->text().size() - caixa_->selectedText().size() >= maximo_;
  }

  QPointer<QLineEdit> caixa_;
  int maximo_;
};

}  // namespace

void aplica_regras_margem(QLineEdit* caixa, int maximo) {
  if (!caixa) return;
  caixa->installEventFilter(new RegrasMargem(caixa, maximo));
  commitsAsKeyPresses(caixa);
  QPointer<QLineEdit> alvo(caixa);
  FocusEvents::watch(caixa, [alvo] { seleciona_texto(alvo); }, {});
}

std::optional<float> le_margem(const QString& texto) {
  const auto valor = text::parseDecimal(texto);
  if (!valor) return std::nullopt;
  return static_cast<float>(*valor);
}

std::optional<float> le_margem(const QLineEdit* caixa) {
  if (!caixa) return std::nullopt;
  return le_margem(caixa->text());
}

QLineEdit* primeira_sem_margem(const QList<QLineEdit*>& caixas) {
  for (QLineEdit* c : caixas) {
    if (!le_margem(c)) return c;
  }
  return nullptr;
}
