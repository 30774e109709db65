#include "confere_etiqueta.h"

#include "platform/text.h"

namespace {
constexpr int kDigitosEan = 12;
}

bool ean_aceito(const QString& codigo) {
  if (codigo.size() < kDigitosEan) return false;
  for (int i = 0; i < kDigitosEan; ++i) {
    const QChar c = codigo.at(i);
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

std::optional<std::int16_t> conta_etiquetas(const QString& quantidade, int porUnidade) {
  const auto numero = text::parseDecimal(quantidade);
  if (!numero) return std::nullopt;
  return text::toInt16(*numero * porUnidade);
}

QString aviso_tamanho(const QString& tamanho, const QString& motivo) {
  return QStringLiteral("Tamanho ") + text::trim(tamanho) + QStringLiteral(" não impresso: ") +
         motivo;
}

QString aviso_acessorio(const QString& motivo) {
  return QStringLiteral("Acessório não impresso: ") + motivo;
}

QString motivo_quantidade(const QString& quantidade) {
  return QStringLiteral("quantidade inválida (") + text::trim(quantidade) + QStringLiteral(").");
}

QString motivo_ean(const QString& codigo) {
  return QStringLiteral("código EAN inválido (") + text::trim(codigo) + QStringLiteral(").");
}
