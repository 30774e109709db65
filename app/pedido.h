#pragma once
// The order file: how its lines are normalised and recognised, the product key and the
// carton entry built from a data line, and the reading of a whole file into the order model
// that the panels and the size lookup work from. No widgets here.

#include <QByteArrayView>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pedido {

// The kind letter of a label kind: "A" box front, hidden and hang tags, "B" carton,
// "C" accessory.
QChar letra_do_tipo(const QString& tipo);
// The word a file name must hold for that kind: "FRENTE", "CORRUGADO", "ACESSORIO".
QString palavra_do_tipo(QChar letra);

// Runs of blanks collapsed the way the order files have always been read: five passes,
// runs of 5, 4, 3, 2 and 2 blanks each replaced by one.
QString normaliza_linha(const QString& linha);
// The same in the line itself, in one pass: a run of n blanks becomes as many as the five
// passes leave of it.
void normaliza_linha_no_lugar(QString& linha);
// Field 0 of a data line: a number with blanks around it (sign and decimal comma allowed).
bool campo_numerico(const QString& campo);
bool campo_numerico(QStringView campo);
// The store banner named by line 1: "TORNEL Z" or "MARBETA".
QString bandeira_da_linha(const QString& linha1);

// The three parts of a product key, as taken from the line (untrimmed).
struct ChaveProduto {
  QString codigo;
  QString descricao;
  QString cor;
  // The text the product list shows: the parts joined by " | ".
  QString texto() const;
  bool operator==(const ChaveProduto&) const = default;
};

ChaveProduto chave_produto(QChar letra, const QStringList& campos, bool tem_departamento);
// The carton entry of a carton data line: master code, pack code and volume text, joined by "|".
QString item_eanpack(const QStringList& campos, bool tem_departamento);
// The same two on the fields as views into the line, as the loader splits it: a line of an
// order of 50,000 is not copied field by field.
ChaveProduto chave_produto(QChar letra, const QList<QStringView>& campos, bool tem_departamento);
QString item_eanpack(const QList<QStringView>& campos, bool tem_departamento);
// False when a field of that entry holds "|" itself, so the entry would not split back into
// its three parts.
bool eanpack_inteiro(const QList<QStringView>& campos, bool tem_departamento);

// The field counts of the box-front lines the product panel reads.
inline constexpr qsizetype kCamposFrenteMinimo = 10;
inline constexpr qsizetype kCamposFrenteMaximo = 15;

// Fields a data line of the kind must carry for the loader to read it.
int campos_minimos(QChar letra);

// The field that holds the volume text in a carton line of that many fields; -1 when the
// line is not a carton line the panel reads.
int campo_volume(int quantidade_campos, bool tem_departamento);

// The volume range of a volume text such as "3/10".
struct FaixaVolumes {
  std::int16_t primeiro = 0;
  std::int16_t ultimo = 0;
};
enum class LeituraVolume { SemFaixa, Faixa, Ilegivel };
// SemFaixa for a blank text or one without "/"; Ilegivel when a side of the "/" is not a
// whole number within 16 bits.
LeituraVolume le_volume(QStringView texto, FaixaVolumes* faixa = nullptr);

// A quantity as a whole number (decimal comma allowed, halves to even), wide enough that no
// sum of quantities overflows; empty when the text is not a number of a sane size.
std::optional<std::int64_t> quantidade(const QString& texto);

// The lines of `List1` that may be a product's, found by a hash of the fields a reader compares
// rather than by a scan of the whole order: a job of 14 sizes or a panel fill on an order of
// 50,000 lines reads the product's few lines. Holds the lines it was made from, so it knows
// when `List1` has become another list; the reader still compares each line it is given.
class IndiceLinhas {
 public:
  // A line's hash from its fields, or none for a line the index leaves out; a line for which
  // `fim` holds ends the index (it and the lines after it are not in it).
  using Chave = std::function<std::optional<std::size_t>(const QList<QStringView>& campos)>;
  using Fim = std::function<bool(const QList<QStringView>& campos)>;
  IndiceLinhas(const QStringList& linhas, const Chave& chave, const Fim& fim = {});
  // From each line's hash worked out already, as the loader does while it splits the lines.
  IndiceLinhas(const QStringList& linhas, std::vector<std::pair<std::size_t, qsizetype>> hashes);

  bool feito_de(const QStringList& linhas) const { return linhas_.isSharedWith(linhas); }
  // The lines whose hash is `hash`, in list order.
  std::vector<qsizetype> linhas_com(std::size_t hash) const;

 private:
  QStringList linhas_;
  std::vector<std::pair<std::size_t, qsizetype>> hashes_;  // sorted by hash, then line
};

// The hash of the texts a reader compares, each trimmed of blanks but `exato`, taken as it is.
std::size_t hash_da_chave(QStringView codigo, QStringView cor, QStringView descricao,
                          QStringView exato = {});

// The product of a box-front line as the product panel compares it: the code trimmed, then
// its first 7 characters, colour and description trimmed; none for a line of a field count
// the panel does not read.
std::optional<std::size_t> hash_frente(const QList<QStringView>& campos);

// One order file as the loader keeps it.
struct PedidoLido {
  QString bandeira;  // "TORNEL Z" or "MARBETA"
  bool tem_departamento = false;
  QStringList linhas;            // the normalised data lines (List1)
  QList<ChaveProduto> produtos;  // each distinct key once, in first-line order
  QStringList eanpack;           // carton entries, one per carton data line
  QList<int> linhas_ignoradas;   // file line numbers (from 1) of unreadable data lines
  // Box-front orders: where each product's lines are in `linhas`, for the product panel.
  std::shared_ptr<const IndiceLinhas> indice_frente;
};

// Reads the lines of an order file of the kind. Data lines that lack a field the kind reads,
// and carton lines whose volume text is not a number or whose carton entry holds a "|" in a
// field, are left out and named in `linhas_ignoradas`.
PedidoLido le_pedido(const QStringList& linhas_arquivo, QChar letra);
// The same on the file's bytes (Windows-1252, CR LF, LF or lone CR line ends), as the loader
// reads it: each line is decoded once, into the one copy the order keeps; lines that are
// passed over are never copied.
PedidoLido le_pedido(QByteArrayView arquivo, QChar letra);

}  // namespace pedido
