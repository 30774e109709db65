#include "volume_pack.h"

#include "platform/text.h"

#include <cstdlib>

namespace {

// A whole number with at least `digitos` digits, zeros in front.
QString com_digitos(int numero, int digitos) {
  const QString corpo = QString::number(std::abs(numero)).rightJustified(digitos, u'0');
  return numero < 0 ? u'-' + corpo : corpo;
}

}  // namespace

QString chave_volume(int volume, const QString& lblmax) {
  return QString::number(volume) + u'/' + text::trim(lblmax);
}

QString texto_volume(int volume, const QString& lblmax, int m_fim) {
  switch (lblmax.size()) {
    case 1:
      return com_digitos(volume, 1) + u'/' + lblmax;
    case 2:
      return com_digitos(volume, 2) + u'/' + lblmax;
    // A last volume of four digits still pads to three.
    case 3:
    case 4:
      return com_digitos(volume, 3) + u'/' + lblmax;
    default:
      return QString::number(volume) + u'/' + QString::number(m_fim);
  }
}

CodigosPack::CodigosPack(const QStringList& lsteanpack, const QString& master) {
  const QString masterAparado = text::trim(master);
  for (const QString& item : lsteanpack) {
    // An entry of the product holds its master code: the others are passed over unsplit.
    if (!item.contains(masterAparado)) continue;
    const QStringList partes = item.split(u'|');
    if (partes.size() < 3 || text::trim(partes.at(0)) != masterAparado) continue;
    const QString chave = text::trim(partes.at(2));
    if (porVolume_.contains(chave)) continue;
    const QString codigo = text::trim(partes.at(1));
    porVolume_.insert(chave, codigo);
    temCodigo_ = temCodigo_ || !codigo.isEmpty();
  }
}

std::optional<QString> CodigosPack::codigo(const QString& chave) const {
  const auto it = porVolume_.constFind(chave);
  if (it == porVolume_.constEnd()) return std::nullopt;
  return *it;
}

QString codigo_pack(const QStringList& lsteanpack, const QString& master, const QString& chave) {
  return CodigosPack(lsteanpack, master).codigo(chave).value_or(QString());
}
