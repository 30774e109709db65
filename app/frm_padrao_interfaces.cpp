// The main window as the print layer, the pack and tag routines and the settings windows see
// it: each value read straight from its control or hidden state, each write straight into it.

#include "frm_padrao.h"
#include "inicio_janela.h"

#include "pack_tag/imprime_cabecalho_tag.h"
#include "pack_tag/imprime_tag.h"
#include "pack_tag/novo_etipack.h"
#include "platform/forms.h"

namespace {

// Copies the text of every item, in list order, without touching which item is current; an empty
// combo gives an empty list.
QStringList itens(const QComboBox* lista) {
  QStringList texto;
  for (int i = 0; i < lista->count(); ++i) texto.append(lista->itemText(i));
  return texto;
}

}  // namespace

// The text the printer list shows now, which is empty while the list has no current item.
QString FrmPadrao::impressoraEscolhida() const { return controles_.CMBPRINTER->currentText(); }
// Read from hidden state that preenche_impressoras fills: the default printer's name, or the last
// listed when no default can be read, or empty when no printer was listed.
QString FrmPadrao::impressoraPadrao() const { return estado_.lblprinterdefault; }
QString FrmPadrao::bandeiraLoja() const { return controles_.LBLTORNELZ->text(); }
// Refills the printer list from the last read without asking the system again, so the operator's
// choice stays current while its name is still listed.
void FrmPadrao::relista_impressoras() { preenche_impressoras(controles_, estado_); }

// The frames' own flags: a window that is not on a screen still has its panel shown.
bool FrmPadrao::Frame1_visivel() const { return isShown(controles_.Frame1); }
// As with Frame1, this is the panel's own flag, so it can be true while the window itself is not
// on a screen.
bool FrmPadrao::Frame2_visivel() const { return isShown(controles_.Frame2); }
// The kind exactly as the list shows it; the kind constants are compared against this text as it
// stands.
QString FrmPadrao::cmbtipo() const { return controles_.cmbtipo->currentText(); }

QString FrmPadrao::txtcodigo() const { return controles_.txtcodigo->text(); }
QString FrmPadrao::txtcor() const { return controles_.txtcor->text(); }
QString FrmPadrao::txtdescricao() const { return controles_.txtdescricao->text(); }
QString FrmPadrao::txtpreco() const { return controles_.txtpreco->text(); }
// The price box is read-only for the operator, but setText still writes into it from code.
void FrmPadrao::set_txtpreco(const QString& preco) { controles_.txtpreco->setText(preco); }
QString FrmPadrao::txtpromocao() const { return controles_.txtpromocao->text(); }
QString FrmPadrao::txtsemana() const { return controles_.txtsemana->text(); }
QString FrmPadrao::txtbandeira() const { return controles_.txtbandeira->text(); }
QString FrmPadrao::TXTPARES() const { return controles_.TXTPARES->text(); }
QString FrmPadrao::TXTOCULTAS() const { return controles_.TXTOCULTAS->text(); }
QString FrmPadrao::txtsubsegmento() const { return controles_.txtsubsegmento->text(); }
QString FrmPadrao::txtcomplemento() const { return controles_.txtcomplemento->text(); }

// A grid index outside 0..kCelulasGrade-1 gives an empty string instead of reading past the array;
// for example, Label7(-1) returns "".
QString FrmPadrao::Label7(int i) const {
  return i >= 0 && i < kCelulasGrade ? controles_.Label7[i]->text() : QString();
}
QString FrmPadrao::txtnumero(int i) const {
  return i >= 0 && i < kCelulasGrade ? controles_.txtnumero[i]->text() : QString();
}
// lblbarra and lblmaster come from hidden state, not from controls on the form.
QString FrmPadrao::lblbarra() const { return estado_.lblbarra; }
QString FrmPadrao::lblmaster() const { return estado_.lblmaster; }

QString FrmPadrao::txtarquivo() const { return controles_.txtarquivo->text(); }
QString FrmPadrao::txtcliente() const { return controles_.txtcliente->text(); }

QString FrmPadrao::txtcor1() const { return controles_.txtcor1->text(); }
QString FrmPadrao::txtdescricao1() const { return controles_.txtdescricao1->text(); }
QString FrmPadrao::txtcodigo1() const { return controles_.txtcodigo1->text(); }
QString FrmPadrao::txtdestino1() const { return controles_.txtdestino1->text(); }
QString FrmPadrao::txtfornecedor1() const { return controles_.txtfornecedor1->text(); }
QString FrmPadrao::txtean() const { return controles_.txtean->text(); }
QString FrmPadrao::txtgrade1() const { return controles_.txtgrade1->text(); }
QString FrmPadrao::txtgrade2() const { return controles_.txtgrade2->text(); }
QString FrmPadrao::txttotgrade() const { return controles_.txttotgrade->text(); }
QString FrmPadrao::txtsemana1() const { return controles_.txtsemana1->text(); }
// The two texto_ readers give the chosen volume, while cmb_vol1 and cmb_vol2 give every volume the
// list offers.
QString FrmPadrao::texto_cmb_vol1() const { return controles_.cmb_vol1->currentText(); }
QString FrmPadrao::texto_cmb_vol2() const { return controles_.cmb_vol2->currentText(); }
QStringList FrmPadrao::cmb_vol1() const { return itens(controles_.cmb_vol1); }
QStringList FrmPadrao::cmb_vol2() const { return itens(controles_.cmb_vol2); }
// lblmax is hidden from the start, but its text can still be read here.
QString FrmPadrao::lblmax() const { return controles_.lblmax->text(); }
QString FrmPadrao::txtdepartamento() const { return controles_.txtdepartamento->text(); }
void FrmPadrao::set_txtdepartamento(const QString& departamento) {
  controles_.txtdepartamento->setText(departamento);
}
QString FrmPadrao::txtcampanha() const { return controles_.txtcampanha->text(); }
QString FrmPadrao::txtiniciopromocao() const { return controles_.txtiniciopromocao->text(); }

QString FrmPadrao::cmbcabedal() const { return controles_.cmbcabedal->currentText(); }
QString FrmPadrao::cmbforro() const { return controles_.cmbforro->currentText(); }
QString FrmPadrao::cmbsola() const { return controles_.cmbsola->currentText(); }

// Passes the window itself to the free routine as its interface. m_cd and m_codigo are non-const
// references, so the routine can write back into the caller's strings.
void FrmPadrao::Novo_EtiPack(const QString& M_TIPO, QString& m_cd, const QString& m_pedido,
                             const QString& m_master, const QString& m_fornecedor,
                             const QString& m_descricao, const QString& m_cor, QString& m_codigo,
                             const QString& m_grade, const QString& m_qte, const QString& m_total,
                             std::int16_t m_inicio, std::int16_t m_fim, const QString& m_semana) {
  ::Novo_EtiPack(*this, M_TIPO, m_cd, m_pedido, m_master, m_fornecedor, m_descricao, m_cor,
                 m_codigo, m_grade, m_qte, m_total, m_inicio, m_fim, m_semana);
}

// Forwards to the free tag routine, passing the window as its source of values.
void FrmPadrao::Imprime_Tag(const QString& m_descricao, const QString& m_referencia,
                            const QString& m_codigo, const QString& m_codbar,
                            const QString& m_tamanho, std::int16_t m_qte, const QString& m_cor) {
  ::Imprime_Tag(*this, m_descricao, m_referencia, m_codigo, m_codbar, m_tamanho, m_qte, m_cor);
}

// Prints the tag header through the free routine, which reads everything it needs from this
// window.
void FrmPadrao::Imprime_CabecalhoTag() { ::Imprime_CabecalhoTag(*this); }
