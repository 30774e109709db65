#include "caixa_margem.h"

#include "montagem.h"

#include "labels/module1.h"
#include "platform/forms.h"
#include "platform/text.h"
#include "platform/typed_key.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

constexpr int kBackspace = 8;
class RegrasMargem : public QObject {
 public:
  RegrasMargem(QLineEdit* caixa, int maximo) : QObject(caixa), caixa_(caixa), maximo_(maximo) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !caixa_) return false;
    auto* e = static_cast<QKeyEvent*>(event);
    // Tab moves the focus before any character is typed.
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) return false;
    const int codigo = typedCharacterCode(e);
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
