#include "pedido.h"

#include "labels/print_job_state.h"
#include "platform/text.h"

#include <QHashFunctions>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace pedido {
namespace {

// The fields of a line at every ";", as views, into a list that the caller reuses from line
// to line: splitting a line allocates nothing.
void divide_campos(QStringView linha, QList<QStringView>& campos) {
  campos.clear();
  for (qsizetype inicio = 0;;) {
    const qsizetype fim = linha.indexOf(u';', inicio);
    campos.append(linha.sliced(inicio, (fim < 0 ? linha.size() : fim) - inicio));
    if (fim < 0) break;
    inicio = fim + 1;
  }
}

QStringView apara(QStringView s) {
  while (!s.isEmpty() && s.front() == u' ') s = s.sliced(1);
  while (!s.isEmpty() && s.back() == u' ') s.chop(1);
  return s;
}

}  // namespace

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

namespace {

// What the five passes leave of a run of n blanks: each pass turns every k blanks of the
// run, from its left, into one. Runs never meet, as a non-blank stands between them.
qsizetype corrida_normalizada(qsizetype n) {
  for (qsizetype k : {5, 4, 3, 2, 2}) n = n / k + n % k;
  return n;
}

}  // namespace

// Copies `de` into `para` with each run of blanks cut as the five passes cut it; the number of
// characters written. `para` has room for all of `de`.
template <typename Char>
qsizetype copia_normalizada(const Char* de, qsizetype n, Char* para) {
  qsizetype escrito = 0;
  for (qsizetype i = 0; i < n;) {
    if (de[i] != Char(' ')) {
      para[escrito++] = de[i++];
      continue;
    }
    qsizetype fim = i;
    while (fim < n && de[fim] == Char(' ')) ++fim;
    for (qsizetype k = corrida_normalizada(fim - i); k > 0; --k) para[escrito++] = Char(' ');
    i = fim;
  }
  return escrito;
}

void normaliza_linha_no_lugar(QString& linha) {
  // Most lines of an unpadded order hold no run of blanks: the line is not touched.
  if (!linha.contains(QLatin1String("  "))) return;
  char16_t* d = reinterpret_cast<char16_t*>(linha.data());
  linha.truncate(copia_normalizada<char16_t>(d, linha.size(), d));
}

QString normaliza_linha(const QString& linha) {
  QString s = linha;
  normaliza_linha_no_lugar(s);
  return s;
}

bool campo_numerico(const QString& campo) { return text::parseDecimal(campo).has_value(); }
bool campo_numerico(QStringView campo) { return text::parseDecimal(campo).has_value(); }

QString bandeira_da_linha(const QString& linha1) {
  // "TORNEL" also covers "TORNELZ"; the search is case-sensitive, as the files always were.
  return linha1.contains(QStringLiteral("TORNEL")) ? QStringLiteral("TORNEL Z")
                                                   : QStringLiteral("MARBETA");
}

QString ChaveProduto::texto() const {
  return codigo + QStringLiteral(" | ") + descricao + QStringLiteral(" | ") + cor;
}

namespace {

// The three parts of a product key, as views into the line.
struct PartesChave {
  QStringView codigo;
  QStringView descricao;
  QStringView cor;
};

PartesChave partes_chave(QChar letra, const QList<QStringView>& campos, bool tem_departamento) {
  if (letra == u'B') {
    const bool codigoNoCampo6 = campos.size() == 13 && !tem_departamento;
    return {campos.at(codigoNoCampo6 ? 6 : 2), campos.at(5), campos.at(4)};
  }
  if (letra == u'C') return {campos.at(7).left(7), campos.at(3), campos.at(1)};
  return {campos.at(6).left(7), campos.at(4), campos.at(1)};
}

}  // namespace

ChaveProduto chave_produto(QChar letra, const QList<QStringView>& campos, bool tem_departamento) {
  const PartesChave p = partes_chave(letra, campos, tem_departamento);
  return {p.codigo.toString(), p.descricao.toString(), p.cor.toString()};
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

LeituraVolume le_volume(QStringView texto, FaixaVolumes* faixa) {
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

namespace {

// The order model built line by line, whichever way the lines arrive.
class Leitura {
 public:
  explicit Leitura(QChar letra) : letra_(letra) { lido_.bandeira = QStringLiteral("MARBETA"); }

  void reserva(qsizetype linhas) { lido_.linhas.reserve(linhas); }
  void primeira(const QString& linha1) { lido_.bandeira = bandeira_da_linha(linha1); }
  void segunda(const QString& linha2) {
    if (letra_ == u'B') lido_.tem_departamento = text::upper(linha2).contains(u"DEPARTAMENTO");
  }

  // A line from line 2 on, already normalised, numbered from 1.
  void linha(QString linha, int numeroLinha) {
    divide_campos(linha, campos_);
    const QList<QStringView>& campos = campos_;
    if (!campo_numerico(campos.first())) return;
    if (campos.size() < campos_minimos(letra_)) {
      lido_.linhas_ignoradas.append(numeroLinha);
      return;
    }
    if (letra_ == u'B') {
      const int volume = campo_volume(static_cast<int>(campos.size()), lido_.tem_departamento);
      // A "|" in a field of the carton entry would shift its parts: another volume would
      // get this one's pack code.
      if ((volume >= 0 && le_volume(campos.at(volume)) == LeituraVolume::Ilegivel) ||
          !eanpack_inteiro(campos, lido_.tem_departamento)) {
        lido_.linhas_ignoradas.append(numeroLinha);
        return;
      }
      lido_.eanpack.append(item_eanpack(campos, lido_.tem_departamento));
    }
    // Keys are told apart by their shown text, exactly (case and blanks count); the set of
    // texts already listed keeps loading linear in the order's lines. The text is made in a
    // buffer that every line reuses: only a new product's key is kept.
    const PartesChave p = partes_chave(letra_, campos, lido_.tem_departamento);
    texto_.truncate(0);
    texto_.append(p.codigo).append(u" | ").append(p.descricao).append(u" | ").append(p.cor);
    if (!listados_.contains(texto_)) {
      listados_.insert(texto_);
      lido_.produtos.append({p.codigo.toString(), p.descricao.toString(), p.cor.toString()});
    }
    if (letra_ == u'A') {
      if (const auto h = hash_frente(campos)) hashes_frente_.emplace_back(*h, lido_.linhas.size());
    }
    lido_.linhas.append(std::move(linha));
  }

  PedidoLido termina() {
    lido_.linhas.squeeze();
    if (letra_ == u'A')
      lido_.indice_frente =
          std::make_shared<const IndiceLinhas>(lido_.linhas, std::move(hashes_frente_));
    return std::move(lido_);
  }

 private:
  QChar letra_;
  PedidoLido lido_;
  QSet<QString> listados_;
  QList<QStringView> campos_;
  QString texto_;
  std::vector<std::pair<std::size_t, qsizetype>> hashes_frente_;
};

}  // namespace

PedidoLido le_pedido(const QStringList& linhas_arquivo, QChar letra) {
  Leitura leitura(letra);
  if (!linhas_arquivo.isEmpty()) leitura.primeira(linhas_arquivo.first());
  if (linhas_arquivo.size() >= 2) leitura.segunda(linhas_arquivo.at(1));
  leitura.reserva(linhas_arquivo.size());
  for (qsizetype i = 1; i < linhas_arquivo.size(); ++i) {
    if (text::isBlank(linhas_arquivo.at(i))) continue;
    leitura.linha(normaliza_linha(linhas_arquivo.at(i)), static_cast<int>(i) + 1);
  }
  return leitura.termina();
}

PedidoLido le_pedido(QByteArrayView arquivo, QChar letra) {
  const QList<QByteArrayView> linhas = text::lineViews(arquivo);
  Leitura leitura(letra);
  if (!linhas.isEmpty()) leitura.primeira(text::fromCp1252(linhas.first()));
  if (linhas.size() >= 2) leitura.segunda(text::fromCp1252(linhas.at(1)));
  leitura.reserva(linhas.size());
  QByteArray normalizada;
  for (qsizetype i = 1; i < linhas.size(); ++i) {
    const QByteArrayView bytes = linhas.at(i);
    // A blank is the same byte in the code page: a line of blanks is passed over undecoded.
    if (std::all_of(bytes.begin(), bytes.end(), [](char b) { return b == ' '; })) continue;
    // Normalised in the bytes, so the line is decoded once, at the size the order keeps it.
    normalizada.resize(bytes.size());
    normalizada.truncate(copia_normalizada<char>(bytes.data(), bytes.size(), normalizada.data()));
    leitura.linha(text::fromCp1252(normalizada), static_cast<int>(i) + 1);
  }
  return leitura.termina();
}

std::size_t hash_da_chave(QStringView codigo, QStringView cor, QStringView descricao,
                          QStringView exato) {
  return qHashMulti(0, apara(codigo), apara(cor), apara(descricao), exato);
}

IndiceLinhas::IndiceLinhas(const QStringList& linhas, const Chave& chave, const Fim& fim)
    : linhas_(linhas) {
  hashes_.reserve(linhas.size());
  QList<QStringView> campos;
  for (qsizetype i = 0; i < linhas.size(); ++i) {
    divide_campos(linhas.at(i), campos);
    if (fim && fim(campos)) break;
    if (const auto h = chave(campos)) hashes_.emplace_back(*h, i);
  }
  std::sort(hashes_.begin(), hashes_.end());
}

IndiceLinhas::IndiceLinhas(const QStringList& linhas,
                           std::vector<std::pair<std::size_t, qsizetype>> hashes)
    : linhas_(linhas), hashes_(std::move(hashes)) {
  std::sort(hashes_.begin(), hashes_.end());
}

std::optional<std::size_t> hash_frente(const QList<QStringView>& campos) {
  if (campos.size() < kCamposFrenteMinimo || campos.size() > kCamposFrenteMaximo)
    return std::nullopt;
  return hash_da_chave(apara(campos.at(6)).left(7), campos.at(1), campos.at(4));
}

std::vector<qsizetype> IndiceLinhas::linhas_com(std::size_t hash) const {
  auto it = std::lower_bound(hashes_.begin(), hashes_.end(), std::pair{hash, qsizetype(0)});
  std::vector<qsizetype> encontradas;
  for (; it != hashes_.end() && it->first == hash; ++it) encontradas.push_back(it->second);
  return encontradas;
}

}  // namespace pedido
