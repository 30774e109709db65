#include "codigo_tamanho.h"

#include "barcode/ean13and8.h"
#include "platform/text.h"

namespace {

int campo_codigo(bool acessorio) { return acessorio ? 7 : 6; }
int campo_descricao(bool acessorio) { return acessorio ? 3 : 4; }

// The lines of a product's size (of an accessory), as the lookup compares them: the first 7
// characters of the code, then trimmed, and the size exactly. A line too short for the
// lookup ends it.
pedido::IndiceLinhas indice_tamanhos(const QStringList& linhas, bool acessorio) {
  const int codigo = campo_codigo(acessorio);
  const int descricao = campo_descricao(acessorio);
  return pedido::IndiceLinhas(
      linhas,
      [=](const QList<QStringView>& f) -> std::optional<std::size_t> {
        return pedido::hash_da_chave(f.at(codigo).left(7), f.at(1), f.at(descricao),
                                     acessorio ? QStringView() : f.at(2));
      },
      [=](const QList<QStringView>& f) { return f.size() <= codigo; });
}

}  // namespace

void ret_codcomplemento(const Controles& c, EstadoJanela& e, const QString& m_numero) {
  e.lblbarra.clear();
  e.lblmaster.clear();
  const bool acessorio = m_numero == u"0";
  const QString codigo = text::trim(c.txtcodigo->text());
  const QString cor = text::trim(c.txtcor->text());
  const QString descricao = text::trim(c.txtdescricao->text());
  const int campoCodigo = campo_codigo(acessorio);
  const int campoDescricao = campo_descricao(acessorio);
  auto& indice = e.indice_tamanhos[acessorio ? 1 : 0];
  if (!indice || !indice->feito_de(e.List1))
    indice = std::make_shared<const pedido::IndiceLinhas>(indice_tamanhos(e.List1, acessorio));
  // The lines are read in list order, as the lookup always read them; a hash that two keys
  // share only adds a line to compare.
  const std::size_t hash = pedido::hash_da_chave(codigo, cor, descricao,
                                                 acessorio ? QStringView() : QStringView(m_numero));
  for (const qsizetype i : indice->linhas_com(hash)) {
    const QStringList f = e.List1.at(i).split(u';');
    if (text::trim(f.at(campoCodigo).left(7)) != codigo || text::trim(f.at(1)) != cor ||
        text::trim(f.at(campoDescricao)) != descricao)
      continue;
    if (!acessorio && f.at(2) != m_numero) continue;
    e.lblbarra = text::trim(f.at(acessorio ? 6 : 5));
    e.lblmaster = text::trim(f.at(campoCodigo));
    break;
  }
  if (!text::isBlank(e.lblbarra) && e.lblbarra.size() == 12)
    e.lblbarra += text::trim(digito_ean13(e.lblbarra));
}
