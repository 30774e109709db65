#include "pedido.h"

#include "labels/print_job_state.h"
#include "platform/text.h"

#include <QSet>

#include <cmath>

namespace pedido {

QChar letra_do_tipo(const QString& tipo) {
  if (tipo == kTipoCorrugado) return u'B';
  if (tipo == kTipoAcessorio) return u'C';
  return u'A';
}

QString palavra_do_tipo(QChar letra) {
  if (letra == u'B') return QStringLiteral("CORRUGADO");
  if (letra == u'C') return QStringLiteral("ACESSORIO");
  return QStringLiteral("FRENTE");
}

QString normaliza_linha(const QString& linha) {
  // Most lines hold no run of blanks: nothing to replace.
  if (!linha.contains(QLatin1String("  "))) return linha;
  QString s = linha;
  for (int run : {5, 4, 3, 2, 2}) s.replace(QString(run, u' '), QStringLiteral(" "));
  return s;
}

bool campo_numerico(const QString& campo) { return text::parseDecimal(campo).has_value(); }

QString bandeira_da_linha(const QString& linha1) {
  // "TORNEL" also covers "TORNELZ"; the search is case-sensitive, as the files always were.
  return linha1.contains(QStringLiteral("TORNEL")) ? QStringLiteral("TORNEL Z")
                                                   : QStringLiteral("MARBETA");
}

QString ChaveProduto::texto() const {
  return codigo + QStringLiteral(" | ") + descricao + QStringLiteral(" | ") + cor;
}

ChaveProduto chave_produto(QChar letra, const QList<QStringView>& campos, bool tem_departamento) {
  if (letra == u'B') {
    const bool codigoNoCampo6 = campos.size() == 13 && !tem_departamento;
    return {campos.at(codigoNoCampo6 ? 6 : 2).toString(), campos.at(5).toString(),
            campos.at(4).toString()};
  }
  if (letra == u'C')
    return {campos.at(7).left(7).toString(), campos.at(3).toString(), campos.at(1).toString()};
  return {campos.at(6).left(7).toString(), campos.at(4).toString(), campos.at(1).toString()};
}

namespace {
// The field of a carton line that its pack-code entry takes as the volume.
int campo_volume_eanpack(qsizetype campos, bool tem_departamento) {
  return (tem_departamento || campos == 13) ? 12 : 13;
}
}  // namespace

QString item_eanpack(const QList<QStringView>& campos, bool tem_departamento) {
  const int volume = campo_volume_eanpack(campos.size(), tem_departamento);
  QString item;
  item += campos.at(2);
  item += u'|';
  item += campos.at(6);
  item += u'|';
  if (volume < campos.size()) item += campos.at(volume);
  return item;
}

ChaveProduto chave_produto(QChar letra, const QStringList& campos, bool tem_departamento) {
  return chave_produto(letra, QList<QStringView>(campos.begin(), campos.end()), tem_departamento);
}

QString item_eanpack(const QStringList& campos, bool tem_departamento) {
  return item_eanpack(QList<QStringView>(campos.begin(), campos.end()), tem_departamento);
}

bool eanpack_inteiro(const QList<QStringView>& campos, bool tem_departamento) {
  const int volume = campo_volume_eanpack(campos.size(), tem_departamento);
  for (const int i : {2, 6, volume}) {
    if (i < campos.size() && campos.at(i).contains(u'|')) return false;
  }
  return true;
}

int campos_minimos(QChar letra) {
  if (letra == u'B') return 13;
  if (letra == u'C') return 8;
  return 7;
}

int campo_volume(int quantidade_campos, bool tem_departamento) {
  switch (quantidade_campos) {
    case 13:
      return 12;
    case 14:
      return 13;
    case 15:
      return 12;
    case 16:
      return 12;
    case 17:
      return tem_departamento ? 12 : 13;
    default:
      return -1;
  }
}

LeituraVolume le_volume(const QString& texto, FaixaVolumes* faixa) {
  if (text::isBlank(texto)) return LeituraVolume::SemFaixa;
  const qsizetype barra = texto.indexOf(u'/');
  if (barra < 0) return LeituraVolume::SemFaixa;
  const auto primeiro = text::parseInt16(texto.left(barra));
  const auto ultimo = text::parseInt16(texto.mid(barra + 1));
  if (!primeiro || !ultimo) return LeituraVolume::Ilegivel;
  if (faixa) *faixa = {*primeiro, *ultimo};
  return LeituraVolume::Faixa;
}

std::optional<std::int64_t> quantidade(const QString& texto) {
  const auto valor = text::parseDecimal(texto);
  // Far beyond any order, yet small enough that sums of fourteen never overflow.
  constexpr double kLimite = 1e15;
  if (!valor || !std::isfinite(*valor) || std::fabs(*valor) > kLimite) return std::nullopt;
  return static_cast<std::int64_t>(text::roundHalfEven(*valor));
}

PedidoLido le_pedido(const QStringList& linhas_arquivo, QChar letra) {
  PedidoLido lido;
  if (!linhas_arquivo.isEmpty())
    lido.bandeira = bandeira_da_linha(linhas_arquivo.first());
  else
    lido.bandeira = QStringLiteral("MARBETA");
  if (letra == u'B' && linhas_arquivo.size() >= 2) {
    lido.tem_departamento = text::upper(linhas_arquivo.at(1)).contains(u"DEPARTAMENTO");
  }
  QSet<QString> listados;
  lido.linhas.reserve(linhas_arquivo.size());
  for (qsizetype i = 1; i < linhas_arquivo.size(); ++i) {
    if (text::isBlank(linhas_arquivo.at(i))) continue;
    const QString linha = normaliza_linha(linhas_arquivo.at(i));
    const QList<QStringView> campos = QStringView(linha).split(u';');
    if (!campo_numerico(campos.first().toString())) continue;
    const int numeroLinha = static_cast<int>(i) + 1;
    if (campos.size() < campos_minimos(letra)) {
      lido.linhas_ignoradas.append(numeroLinha);
      continue;
    }
    if (letra == u'B') {
      const int volume = campo_volume(static_cast<int>(campos.size()), lido.tem_departamento);
      // A "|" in a field of the carton entry would shift its parts: another volume would
      // get this one's pack code.
      if ((volume >= 0 && le_volume(campos.at(volume).toString()) == LeituraVolume::Ilegivel) ||
          !eanpack_inteiro(campos, lido.tem_departamento)) {
        lido.linhas_ignoradas.append(numeroLinha);
        continue;
      }
      lido.eanpack.append(item_eanpack(campos, lido.tem_departamento));
    }
    ChaveProduto chave = chave_produto(letra, campos, lido.tem_departamento);
    // Keys are told apart by their shown text, exactly (case and blanks count); the set of
    // texts already listed keeps loading linear in the order's lines.
    const qsizetype listados_antes = listados.size();
    listados.insert(chave.texto());
    if (listados.size() != listados_antes) lido.produtos.append(std::move(chave));
    lido.linhas.append(linha);
  }
  return lido;
}

}  // namespace pedido
