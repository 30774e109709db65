/*
 * Builds a calibration window from a Desenho: a frame holding, for each column, a white area, a
 * standard label and a box, then a top-margin box and three buttons. The column boxes are kept in
 * colunas_ in the Desenho's order, and caixas_margem gives them followed by the top box, which is
 * the order the test print checks. The constructor loads the saved values last, once every box
 * exists. Saving writes each column's value, or its standard when the box is blank, then the top
 * margin, and closes the window.
 */
#include "janela_margens.h"

#include "caixa_margem.h"
#include "platform/unhandled.h"

#include "labels/module1.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/text.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Every window built on this class reads and writes its keys in this one ini section.
const QString kSecao = QStringLiteral("MargemOcultaZebra");
const QString kPadraoSuperior = QStringLiteral("3");
constexpr int kTamanhoColuna = 4;

}  // namespace

JanelaMargens::JanelaMargens(const Desenho& d)
    : chaveSuperior_(d.chaveSuperior), limpaSuperior_(d.limpaSuperiorAoCarregar) {
  using namespace controls;
  smallWindow(this, d.titulo, d.larguraTwips, d.alturaTwips);

  QGroupBox* Frame1 = frame(this, QStringLiteral("Frame1"), d.tituloMoldura, d.lugarMoldura);
  QLabel* label1 =
      label(Frame1, QStringLiteral("Label1"), QStringLiteral("Margem Padrão"), d.lugarLabel1);
  label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

  for (const Coluna& c : d.colunas) {
    whiteArea(Frame1, c.nomeFigura, c.lugarFigura);
    CaixaColuna col;
    col.chave = c.chave;
    col.padrao = label(Frame1, c.nomePadrao, c.padrao, c.lugarPadrao);
    col.caixa = textBox(Frame1, c.nomeCaixa, c.lugarCaixa);
    colunas_.push_back(col);
  }
  // The Desenho must hold at least one column, because at() throws std::out_of_range on an empty
  // list.
  txtmargem1_ = colunas_.at(0).caixa;
  if (colunas_.size() > 1) txtmargem2_ = colunas_.at(1).caixa;

  label(Frame1, QStringLiteral("Label5"), QStringLiteral("Novo Valor"), d.lugarLabel5);
  label(Frame1, QStringLiteral("Label6"), d.textoLabel6, d.lugarLabel6);
  txtmargemsuperior_ = textBox(Frame1, QStringLiteral("txtmargemsuperior"), d.lugarSuperior);
  txtmargemsuperior_->setText(kPadraoSuperior);

  // Column boxes take four typed characters; the top box any number.
  for (QLineEdit* c : caixas_margem())
    aplica_regras_margem(c, c == txtmargemsuperior_ ? 0 : kTamanhoColuna);

  // Only the row's top comes from the Desenho; the three buttons are each 1815 twips wide at x
  // 120, 2160 and 4200, leaving 225 twips between them.
  const int topo = d.topoBotoesTwips;
  QPushButton* gravar = button(Frame1, QStringLiteral("cmd_gravar"),
                               QStringLiteral("&Gravar Margens"), twips(120, topo, 1815, 495));
  QPushButton* teste = button(Frame1, QStringLiteral("cmd_teste"),
                              QStringLiteral("&Impressão de Teste"), twips(2160, topo, 1815, 495));
  QPushButton* sair = button(Frame1, QStringLiteral("cmd_exit"), QStringLiteral("&Sair"),
                             twips(4200, topo, 1815, 495));
  // Each click runs inside unhandled::guard, so an exception from saving, printing or closing does
  // not leave the slot.
  connect(gravar, &QPushButton::clicked, this,
          [this] { unhandled::guard([this] { cmd_gravar_Click(); }); });
  connect(teste, &QPushButton::clicked, this,
          [this] { unhandled::guard([this] { impressao_teste(); }); });
  connect(sair, &QPushButton::clicked, this, [this] { unhandled::guard([this] { close(); }); });

  // Runs last because it fills the boxes created above.
  carrega();
}

QList<QLineEdit*> JanelaMargens::caixas_margem() const {
  QList<QLineEdit*> caixas;
  for (const CaixaColuna& c : colunas_) caixas.append(c.caixa);
  caixas.append(txtmargemsuperior_);
  return caixas;
}

void JanelaMargens::carrega() {
  // The column boxes are cleared first, so a missing file or key leaves them blank and they fall
  // back to their standards below.
  for (const CaixaColuna& c : colunas_) c.caixa->clear();
  // Without limpaSuperior_, the top box keeps the "3" set in the constructor unless preenche_caixa
  // puts a loaded value there.
  if (limpaSuperior_) txtmargemsuperior_->clear();
  const QString arquivo = caminho_arquivo_ini();
  if (files::fileExists(arquivo)) {
    for (const CaixaColuna& c : colunas_)
      preenche_caixa(c.caixa, le_ini(arquivo, kSecao, c.chave, QString()));
    preenche_caixa(txtmargemsuperior_, le_ini(arquivo, kSecao, chaveSuperior_, QString()));
  }
  // A box that is still blank takes the caption of its standard label, so a column always shows a
  // value after loading.
  for (const CaixaColuna& c : colunas_) {
    if (text::isBlank(c.caixa->text())) c.caixa->setText(c.padrao->text());
  }
  if (text::isBlank(txtmargemsuperior_->text())) txtmargemsuperior_->setText(kPadraoSuperior);
}

void JanelaMargens::cmd_gravar_Click() {
  GravaIni ini(caminho_arquivo_ini());
  // A blank column box saves its standard and stays blank; a blank top box shows "3".
  for (const CaixaColuna& c : colunas_) {
    const QString valor = text::isBlank(c.caixa->text()) ? c.padrao->text() : c.caixa->text();
    ini.grava(kSecao, c.chave, valor);
  }
  // The "3" is put in the box before writing, so the saved top margin is the same as the one
  // shown.
  if (text::isBlank(txtmargemsuperior_->text())) txtmargemsuperior_->setText(kPadraoSuperior);
  ini.grava(kSecao, chaveSuperior_, txtmargemsuperior_->text());
  ini.confere();
  // close is only reached after confere returns; if anything before it throws, the guard catches
  // the exception and the window stays open.
  close();
}
