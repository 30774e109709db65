/*
 * Gives margin boxes the decimal key rules and the select-on-focus rule, and reads a margin with
 * text::parseDecimal narrowed to float. A null box or unreadable text gives nothing, and
 * primeira_sem_margem uses that to find the first box to fix.
 */
#include "caixa_margem.h"

#include "labels/module1.h"
#include "platform/text.h"
#include "platform/typed_key.h"

#include <QLineEdit>

void aplica_regras_margem(QLineEdit* caixa, int maximo) {
  applyNumberBoxRules(caixa, {filtra_decimal, seleciona_texto, maximo});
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
