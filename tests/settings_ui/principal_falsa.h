/*
 * Stands in for the main window with a single object that implements all three window interfaces,
 * so impressao() and packTag() both return the object itself. Nearly every getter returns a public
 * field, which tests change directly before printing, and the few setters write back into those
 * same fields. The pictures, the PictureBox and the barcode text are members, so the references
 * handed out stay valid as long as the object lives. Frame1_visivel is derived from tipo, and the
 * material lists return fixed names.
 */
#pragma once
// The main window as a test print sees it: the controls it reads, a size lookup over a table
// of the order's codes, and the same window as the layouts and job steps take it. Filled
// with a product of four sizes and a carton of seven volumes.

#include "settings_ui/janela_impressao_teste.h"

#include "labels/janela_impressao.h"
#include "labels/print_job_state.h"
#include "pack_tag/janela_pack_tag.h"

#include <QMap>
#include <QPair>

#include <array>

class PrincipalFalsa : public JanelaImpressaoTeste, public JanelaImpressao, public JanelaPackTag {
 public:
  PrincipalFalsa();

  // JanelaImpressaoTeste
  JanelaImpressao& impressao() override { return *this; }
  JanelaPackTag& packTag() override { return *this; }
  bool txtean_visivel() const override { return eanVisivel; }
  QString txtprepack() const override { return prepack; }
  QString lblpacknovo() const override { return packnovo; }

  // JanelaImpressao
  bool Frame1_visivel() const override { return tipo != kTipoCorrugado; }
  bool Frame2_visivel() const override { return false; }
  QString TXTOCULTAS() const override { return {}; }
  // Takes the last volume, "7" with the constructor's data. If volumes is empty, value() returns
  // an empty string.
  QString texto_cmb_vol2() const override { return volumes.value(volumes.size() - 1); }
  QString cmbtipo() const override { return tipo; }
  QString txtdescricao() const override { return descricao; }
  QString txtcor() const override { return cor; }
  QString txtcodigo() const override { return codigo; }
  QString txtpreco() const override { return preco; }
  void set_txtpreco(const QString& p) override { preco = p; }
  QString txtpromocao() const override { return promocao; }
  QString txtsemana() const override { return semana; }
  QString txtbandeira() const override { return faixa; }
  QString TXTPARES() const override { return pares; }
  // std::array::at throws std::out_of_range outside cells 0 to 13. Cells 4 to 13 hold empty
  // strings.
  QString Label7(int celula) const override { return tamanhos.at(celula); }
  QString txtnumero(int celula) const override { return quantidades.at(celula); }
  void ret_codcomplemento(const QString& tamanho) override;
  QString lblbarra() const override { return barra_encontrada; }
  QString lblmaster() const override { return master_encontrado; }
  QString txtcor1() const override { return cor1; }
  QString txtean() const override { return ean; }
  QString txttotgrade() const override { return totgrade; }
  QString texto_cmb_vol1() const override { return vol1Texto; }

  // JanelaPrincipal
  QString impressoraEscolhida() const override { return impressora; }
  QString impressoraPadrao() const override { return impressoraDefault; }
  QString bandeiraLoja() const override { return bandeira; }
  // Counts calls so a test can check that the printer list was reloaded.
  void relista_impressoras() override { ++relistas; }
  int relistas = 0;

  // JanelaEtiquetas and JanelaPackTag
  QString& txtbarra() override { return barra; }
  PictureBox& Picture1() override { return picture1; }
  const Picture& pctlogo1() const override { return logo1; }
  const Picture& pctlogo2() const override { return logo2; }
  QString txtarquivo() const override { return arquivo; }
  QString txtsubsegmento() const override { return {}; }
  QString txtcomplemento() const override { return {}; }
  QString txtcliente() const override { return {}; }
  QString txtdestino1() const override { return destino1; }
  QString txtsemana1() const override { return semana1; }
  QString txtdepartamento() const override { return departamento; }
  void set_txtdepartamento(const QString& d) override { departamento = d; }
  QString txtcampanha() const override { return {}; }
  QString txtiniciopromocao() const override { return {}; }
  QString txtfornecedor1() const override { return fornecedor1; }
  QString txtcodigo1() const override { return codigo1; }
  QString txtdescricao1() const override { return descricao1; }
  QString txtgrade1() const override { return grade1; }
  QString txtgrade2() const override { return grade2; }
  QStringList cmb_vol1() const override { return volumes; }
  QStringList cmb_vol2() const override { return volumes; }
  QString lblmax() const override { return max; }
  const QStringList& lsteanpack() const override { return eanpack; }
  bool tem_departamento() const override { return false; }
  QString lbljava() const override { return java; }
  // Mutable so a layout can load its QR picture into qrcode.
  Picture& pictqrcode() override { return qrcode; }
  const Picture& pctbase() const override { return base; }
  const Picture& pctcouro() const override { return couro; }
  const Picture& pctsintetico() const override { return sintetico; }
  const Picture& pcttecido() const override { return tecido; }
  // Fixed answers that pick the couro, tecido and sintético pictures.
  QString cmbcabedal() const override { return QStringLiteral("Couro"); }
  QString cmbforro() const override { return QStringLiteral("Tecido"); }
  QString cmbsola() const override { return QStringLiteral("Sintético"); }

  QString impressora = QStringLiteral("Etiquetadora");
  QString impressoraDefault = QStringLiteral("Padrao");
  QString bandeira = QStringLiteral("MARBETA");
  QString tipo = kTipoFrenteCaixa;

  QString descricao, cor, codigo, preco, promocao, semana, faixa, pares;
  // Fourteen cells each; the constructor fills the first four.
  std::array<QString, 14> tamanhos, quantidades;
  // The order's codes by size: EAN-13 and master code.
  QMap<QString, QPair<QString, QString>> codigos;
  // Written by ret_codcomplemento and read by lblbarra and lblmaster.
  QString barra_encontrada, master_encontrado;

  QString arquivo, destino1, semana1, departamento, fornecedor1, codigo1, descricao1, cor1, grade1,
      grade2, totgrade, ean, prepack, max, vol1Texto, java;
  bool eanVisivel = true;
  QString packnovo = QStringLiteral("T");
  QStringList volumes, eanpack;

  QString barra;
  PictureBox picture1;
  Picture logo1, logo2, base, couro, sintetico, tecido, qrcode;
};
