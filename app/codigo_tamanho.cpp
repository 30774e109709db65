#include "codigo_tamanho.h"

#include "barcode/ean13and8.h"
#include "platform/text.h"

void ret_codcomplemento(const Controles& c, EstadoJanela& e, const QString& m_numero) {
  e.lblbarra.clear();
  e.lblmaster.clear();
  const bool acessorio = m_numero == u"0";
  const QString codigo = text::trim(c.txtcodigo->text());
  const QString cor = text::trim(c.txtcor->text());
  const QString descricao = text::trim(c.txtdescricao->text());
  const int campoCodigo = acessorio ? 7 : 6;
  const int campoDescricao = acessorio ? 3 : 4;
  for (const QString& linha : e.List1) {
    // A line too short for the test ends the lookup with nothing found.
    if (linha.count(u';') < campoCodigo) return;
    // A line of the product holds its code: the others are passed over unsplit.
    if (!linha.contains(codigo)) continue;
    const QStringList f = linha.split(u';');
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
