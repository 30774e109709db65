/*
 * Fills the carton panel for the product chosen in cmb_referencia1 and offers its range of volumes
 * to print. carrega_corrugado clears every box and finds the first line whose code, description
 * and colour match the chosen key. It picks a field layout from that line's field count and the
 * order's department flag, and preenche copies the fields by it. When the volume text that lands
 * in txtvolume is a range, it fills both volume lists.
 */
#include "painel_corrugado.h"

#include "painel_frente.h"
#include "pedido.h"

#include "platform/text.h"

namespace {

// Where each field of a carton line goes; -1: the box stays blank.
struct LayoutCorrugado {
  int codigo_chave, ean, prepack, grade1, grade2, totgrade, semana, sufixo, destino, volume,
      campanha, departamento, inicio_promocao;
  // The week box gets "/" plus the field at sufixo never, only when field 11 or field 13 is not
  // blank, or always.
  enum class Sufixo { Nunca, SeCampo11, SeCampo13, Sempre } regra;
};

// campos is 13 to 17 here, as carrega_corrugado filters, so 17 falls to default. With 13 fields
// the key code is field 2 when there is a department column and field 6 when there is not, and the
// EAN box stays hidden.
LayoutCorrugado layout_corrugado(qsizetype campos, bool dep) {
  using S = LayoutCorrugado::Sufixo;
  switch (campos) {
    case 13:
      return {dep ? 2 : 6, -1, 6, 7, 8, 9, 10, -1, 11, 12, -1, -1, -1, S::Nunca};
    case 14:
      return {2, 6, 7, 8, 9, 10, 11, -1, 12, 13, -1, -1, -1, S::Nunca};
    case 15:
      return {2, 6, 6, 7, 8, 9, 10, 13, 11, 12, -1, -1, -1, S::SeCampo11};
    case 16:
      return {2, 6, 6, 7, 8, 9, 10, 13, 11, 12, 14, 15, -1, S::SeCampo13};
    default:
      if (dep) return {2, 6, 6, 7, 8, 9, 10, 13, 11, 12, 14, 15, 16, S::Sempre};
      return {2, 6, 6, 8, 9, 10, 11, 14, 12, 13, -1, -1, -1, S::Sempre};
  }
}

void poe(QLineEdit* caixa, const QStringList& f, int campo) {
  if (campo >= 0) caixa->setText(f.at(campo));
}

void preenche(Controles& c, const QStringList& f, const LayoutCorrugado& l) {
  c.txtqte1->setText(f.at(0));
  c.txtcodigo1->setText(f.at(2));
  c.txtfornecedor1->setText(f.at(3));
  c.txtcor1->setText(f.at(4));
  c.txtdescricao1->setText(f.at(5));
  poe(c.txtean, f, l.ean);
  poe(c.txtprepack, f, l.prepack);
  poe(c.txtgrade1, f, l.grade1);
  poe(c.txtgrade2, f, l.grade2);
  poe(c.txttotgrade, f, l.totgrade);
  QString semana = f.at(l.semana);
  using S = LayoutCorrugado::Sufixo;
  // Example: a 16-field line with "23" in field 10 and "B" in field 13 shows "23/B", and with
  // field 13 blank it shows "23"; the suffix is not trimmed.
  const bool comSufixo = l.regra == S::Sempre ||
                         (l.regra == S::SeCampo11 && !text::isBlank(f.at(11))) ||
                         (l.regra == S::SeCampo13 && !text::isBlank(f.at(13)));
  if (comSufixo) semana += u'/' + f.at(l.sufixo);
  c.txtsemana1->setText(semana);
  poe(c.txtdestino1, f, l.destino);
  poe(c.txtvolume, f, l.volume);
  poe(c.txtcampanha, f, l.campanha);
  poe(c.txtdepartamento, f, l.departamento);
  poe(c.txtiniciopromocao, f, l.inicio_promocao);
  c.txtean->setVisible(l.ean >= 0);
  c.lblean->setVisible(l.ean >= 0);
}

}  // namespace

void carrega_corrugado(Controles& c, EstadoJanela& e) {
  for (QLineEdit* t : {c.txtqte1, c.txtcodigo1, c.txtdescricao1, c.txtcor1, c.txtsemana1,
                       c.txtprepack, c.txtgrade1, c.txtgrade2, c.txttotgrade, c.txtfornecedor1,
                       c.txtdestino1, c.txtvolume, c.txtean})
    t->clear();
  c.txtean->hide();
  c.lblean->hide();
  c.lblmax->clear();
  for (QLineEdit* t : {c.txtcampanha, c.txtdepartamento, c.txtiniciopromocao, c.txtsubsegmento})
    t->clear();
  if (text::isBlank(c.cmb_referencia1->currentText())) return;

  const QStringList chave = partes_da_chave(c.cmb_referencia1);
  for (const QString& linha : e.List1) {
    // A line of the product holds its code: the others are passed over unsplit.
    if (!linha.contains(chave.at(0))) continue;
    const QStringList f = linha.split(u';');
    if (f.size() < 13 || f.size() > 17) continue;
    const LayoutCorrugado l = layout_corrugado(f.size(), e.tem_departamento);
    // The key parts arrive trimmed, so each field is trimmed before the compare.
    if (text::trim(f.at(l.codigo_chave)) != chave.at(0) || text::trim(f.at(5)) != chave.at(1) ||
        text::trim(f.at(4)) != chave.at(2))
      continue;
    preenche(c, f, l);
    break;
  }

  c.cmb_vol1->clear();
  c.cmb_vol2->clear();
  pedido::FaixaVolumes faixa;
  // Example: "3/10" lists 3 to 10 in both lists, with vol1 at 3 and vol2 and lblmax at 10. A
  // blank, slashless or unreadable text, or a first volume above the last, leaves both lists empty
  // and lblmax blank.
  if (pedido::le_volume(c.txtvolume->text(), &faixa) == pedido::LeituraVolume::Faixa) {
    QStringList volumes;
    for (int v = faixa.primeiro; v <= faixa.ultimo; ++v) volumes.append(QString::number(v));
    c.cmb_vol1->addItems(volumes);
    c.cmb_vol2->addItems(volumes);
  }
  if (c.cmb_vol1->count() > 0) {
    c.cmb_vol1->setCurrentIndex(0);
    c.cmb_vol2->setCurrentIndex(c.cmb_vol2->count() - 1);
    c.lblmax->setText(c.cmb_vol2->currentText());
  }
}

void inverte_trava_grade(Controles& c) {
  // Each box's lock flips on its own, so the three agree only while they start in one state.
  for (QLineEdit* t : {c.txtgrade1, c.txtgrade2, c.txttotgrade}) t->setReadOnly(!t->isReadOnly());
}
