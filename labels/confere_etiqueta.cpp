/*
 * Checks a size's code, quantity and width factor before any label is drawn, and builds the
 * Portuguese messages that name what was left out.
 */
#include "confere_etiqueta.h"

#include "barcode/ean13and8.h"
#include "platform/messages.h"
#include "platform/text.h"

namespace {
constexpr int kDigitosEan = 12;
}

bool ean_aceito(const QString& codigo) {
  // Shorter codes fail; longer ones pass on their first 12 characters alone, each compared against
  // ASCII '0' to '9'.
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
  // For example, "3" with porUnidade 2 gives 6; a product outside 16 bits gives empty through
  // toInt16.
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

bool fator_correcao_aceito() {
  if (ean13_cabe_inteiro(fator_correcao)) return true;
  // The single-precision factor with the settings file's decimal comma: 0,85 or -1,1.
  QString valor = QString::number(static_cast<double>(fator_correcao), 'g', 7);
  valor.replace(u'.', u',');
  msgBox(QStringLiteral("O valor de Correcao no arquivo Bravona.ini (") + valor +
             QStringLiteral(") não permite imprimir o código de barras inteiro."),
         MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("ATENÇÃO!!!"));
  return false;
}
