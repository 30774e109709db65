// The print button on the sample order, one job of each kind: what reaches the chosen
// printer (pages, labels in their columns, the texts that come from the panel), the printer
// made current again afterwards, and what the job leaves in the window and the job state.

#include "impressao_fixture.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/forms.h"
#include "platform/profile.h"
#include "settings_ui/janela_margens.h"
#include "settings_ui/janelas_configuracao.h"
#include "tests/support/tools.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

using Trabalho = ImpressaoTeste;

// Quantities of the grid: the first cells get these, the others are emptied.
void quantidades(Controles& c, const QStringList& valores) {
  for (int j = 0; j < kCelulasGrade; ++j) c.txtnumero[j]->setText(valores.value(j));
}

const QSize kPaginaFrente(9000, 2660);
const QSize kPaginaOculta(9000, 1200);
const QSize kPaginaPack(9000, 9000);
const QSize kPaginaTag(12000, kAlturaTagTwips);

TEST_F(Trabalho, FrenteDeCaixaComCabecalhoNaImpressoraEscolhida) {
  prepara_pasta();
  abre_pedido(kTipoFrenteCaixa);
  c().Frame2->show();
  // Three labels of 33 fill a row and start the next; the first 34 takes the row's second place.
  quantidades(c(), {"3", "1"});
  imprime();

  EXPECT_TRUE(mensagens_.messages().empty()) << mensagens_.texts().join('|').toStdString();
  const RecordingPrinter& p = etiquetadora();
  EXPECT_EQ(paginas(p), std::vector<QSize>(3, kPaginaFrente));
  EXPECT_EQ(textos_da_pagina(p, 1),
            (QStringList{"Pedido: ", kPedido, "Pedido: ", kPedido}));  // the header
  const QString e33 = ean13("789123403310"), e34 = ean13("789123403410");
  EXPECT_EQ(etiquetas(p, kDigitosFrente),
            (QStringList{"2/1 " + e33, "2/2 " + e33, "3/1 " + e33, "3/2 " + e34}));
  // A label carries the product's reference, master code, size, price and colour.
  const QStringList textos = textos_da_pagina(p, 2);
  for (const char* t : {"567", "1234567033", "33", "199,", "90", "PRETO"})
    EXPECT_TRUE(textos.contains(t)) << t;
  EXPECT_EQ(p.documentsEnded(), 1);
  EXPECT_TRUE(impressora(kPadrao).ops().empty());
  EXPECT_TRUE(impressora_padrao_atual());
  EXPECT_EQ(trabalho.letra_bandeira, "Z");  // "TORNEL Z"
  EXPECT_EQ(trabalho.coluna_atual, 1);
  EXPECT_EQ(trabalho.fonte_etiqueta, "Franklin Gothic Semilight");
}

TEST_F(Trabalho, OcultaDuasPorParComMargensDoArquivo) {
  prepara_pasta();
  abre_pedido(kTipoOculta);
  quantidades(c(), {"3", "", "2"});
  imprime();

  EXPECT_TRUE(mensagens_.messages().empty()) << mensagens_.texts().join('|').toStdString();
  const RecordingPrinter& p = etiquetadora();
  EXPECT_EQ(paginas(p), std::vector<QSize>(5, kPaginaOculta));
  const QString e33 = ean13("789123403310"), e35 = ean13("789123403510");
  QStringList esperadas;
  for (int i = 0; i < 6; ++i)
    esperadas << QStringLiteral("%1/%2 ").arg(i / 2 + 1).arg(i % 2 + 1) + e33;
  for (int i = 6; i < 10; ++i)
    esperadas << QStringLiteral("%1/%2 ").arg(i / 2 + 1).arg(i % 2 + 1) + e35;
  EXPECT_EQ(etiquetas(p, kDigitosOculta), esperadas);
  const QStringList textos = textos_da_pagina(p, 4);
  for (const char* t : {"567", "1234567035", "35", "PRETO"}) EXPECT_TRUE(textos.contains(t)) << t;
  EXPECT_EQ(p.documentsEnded(), 1);
  EXPECT_TRUE(impressora_padrao_atual());
  EXPECT_EQ(trabalho.fonte_etiqueta, "Franklin Gothic Medium");
}

TEST_F(Trabalho, CabecalhoDaOcultaAntesDaPrimeiraEtiqueta) {
  prepara_pasta();
  abre_pedido(kTipoOculta);
  c().Frame2->show();
  quantidades(c(), {"1"});
  imprime();
  const RecordingPrinter& p = etiquetadora();
  EXPECT_EQ(textos_da_pagina(p, 1), (QStringList{"Pedido: " + kPedido, "Pedido: " + kPedido}));
  EXPECT_EQ(etiquetas(p, kDigitosOculta),
            (QStringList{"2/1 " + ean13("789123403310"), "2/2 " + ean13("789123403310")}));
}

TEST_F(Trabalho, AcessorioUmaChamadaComAQuantidadeDoPainelEPrecoZero) {
  prepara_pasta();
  abre_pedido(kTipoAcessorio);
  escolhe(c().cmb_referencia, 2);  // CARTEIRA ZIPER, without a price
  ASSERT_EQ(c().txtpreco->text(), "");
  c().Frame2->show();  // accessories have no header
  c().TXTPARES->setText("3");
  c().txtcor->setText(" VERMELHO ");
  imprime();

  EXPECT_TRUE(mensagens_.messages().empty()) << mensagens_.texts().join('|').toStdString();
  EXPECT_EQ(c().txtpreco->text(), "0,00");
  const RecordingPrinter& p = etiquetadora();
  EXPECT_EQ(paginas(p), std::vector<QSize>(2, kPaginaOculta));
  EXPECT_EQ(etiquetas(p, kDigitosAcessorio),
            (QStringList{"1/1 789111222555", "1/2 789111222555", "2/1 789111222555"}));
  // Description and colour each trimmed, joined by one blank; the code and its last three.
  const QStringList textos = textos_da_pagina(p, 1);
  for (const char* t : {"CARTEIRA ZIPER VERMELHO", "4567892", "892"})
    EXPECT_TRUE(textos.contains(t)) << t;
  EXPECT_EQ(p.documentsEnded(), 1);
  EXPECT_TRUE(impressora_padrao_atual());
  EXPECT_EQ(trabalho.letra_bandeira, "M");
}

TEST_F(Trabalho, TagComCabecalhoUmaPorPe) {
  prepara_pasta();
  abre_pedido(kTipoTag);
  escolhe(c().cmb_referencia, 1);  // SANDALIA TIRAS COURO, 35 to 38
  c().Frame2->show();
  c().txtcliente->setText("CASA DAS BOTAS");
  quantidades(c(), {"1", "2"});
  trabalho.letra_bandeira = "Q";  // hang tags carry no banner
  imprime();

  EXPECT_TRUE(mensagens_.messages().empty()) << mensagens_.texts().join('|').toStdString();
  const RecordingPrinter& p = etiquetadora();
  EXPECT_EQ(paginas(p), std::vector<QSize>(4, kPaginaTag));
  EXPECT_EQ(textos_da_pagina(p, 1), (QStringList{"Pedido: " + kPedido, "CASA DAS BOTAS",
                                                 "Pedido: " + kPedido, "CASA DAS BOTAS"}));
  const QString e35 = ean13("789987635001"), e36 = ean13("789987636001");
  EXPECT_EQ(etiquetas(p, kDigitosTag), (QStringList{"2/1 " + e35, "2/2 " + e35, "3/1 " + e36,
                                                    "3/2 " + e36, "4/1 " + e36, "4/2 " + e36}));
  const QStringList textos = textos_da_pagina(p, 2);
  for (const char* t : {"678", "2345678350", "35"}) EXPECT_TRUE(textos.contains(t)) << t;
  EXPECT_EQ(trabalho.letra_bandeira, "Q");
  EXPECT_EQ(p.documentsEnded(), 1);
  EXPECT_TRUE(impressora_padrao_atual());
}

TEST_F(Trabalho, CorrugadoUmaPaginaPorVolumeDaFaixa) {
  struct Caso {
    const char* caso;
    QString primeiro, ultimo;
    QStringList volumes;
  } casos[] = {
      {"2 to 3", "2", "3", {"Volume: 2/4", "Volume: 3/4"}},
      {"first after last: the first alone", "4", "2", {"Volume: 4/4"}},
  };
  prepara_pasta();
  abre_pedido(kTipoCorrugado, "1400050832");
  c().Frame2->show();  // cartons have no header
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.caso);
    // Fresh printers under the same names: each case reads its own first document.
    define_impressoras({kPadrao, kEtiquetadora}, kPadrao);
    mensagens_.clear();
    c().cmb_vol1->setCurrentText(caso.primeiro);
    c().cmb_vol2->setCurrentText(caso.ultimo);
    imprime();

    EXPECT_TRUE(mensagens_.messages().empty()) << mensagens_.texts().join('|').toStdString();
    const RecordingPrinter& p = etiquetadora();
    EXPECT_EQ(paginas(p), std::vector<QSize>(caso.volumes.size(), kPaginaPack));
    for (int v = 0; v < caso.volumes.size(); ++v) {
      const QStringList textos = textos_da_pagina(p, v + 1);
      EXPECT_TRUE(textos.contains(caso.volumes[v])) << textos.join('|').toStdString();
      EXPECT_TRUE(textos.contains("7895550000111"));  // the pack code under the QR code
      EXPECT_TRUE(textos.contains("LOJA 022 CURITIBA"));
    }
    EXPECT_EQ(p.ops(PrintOp::Kind::Picture).size(), static_cast<size_t>(caso.volumes.size()));
    EXPECT_EQ(p.documentsEnded(), 1);
    EXPECT_TRUE(impressora_padrao_atual());
    EXPECT_EQ(trabalho.letra_bandeira, "M");
  }
}

TEST_F(Trabalho, PainelDoCorrugadoDecideOTrabalhoQualquerQueSejaOTipo) {
  prepara_pasta();
  abre_pedido(kTipoCorrugado, "1400050832");
  c().cmbtipo->setCurrentText(kTipoOculta);  // no order loaded since
  c().cmb_vol2->setCurrentText("1");
  imprime();
  EXPECT_EQ(paginas(etiquetadora()), std::vector<QSize>{kPaginaPack});
}

TEST_F(Trabalho, CorrugadoComOTipoEscolhidoSemPedidoNaoImprime) {
  prepara_pasta();
  abre_pedido(kTipoFrenteCaixa);
  c().cmbtipo->setCurrentText(kTipoCorrugado);  // the product panel is still shown
  imprime();
  EXPECT_TRUE(mensagens_.messages().empty());
  nada_impresso();
  EXPECT_TRUE(impressora_padrao_atual());
}

TEST_F(Trabalho, CorrugadoSemPrimeiroVolumeEncerraSemImprimir) {
  prepara_pasta();
  abre_pedido(kTipoCorrugado, "1400050832");
  c().cmb_vol1->setCurrentIndex(-1);
  imprime();
  EXPECT_TRUE(mensagens_.messages().empty());
  nada_impresso();
  EXPECT_TRUE(impressora_padrao_atual());
}

TEST_F(Trabalho, CorrugadoSemQrCodeAvisaEEncerra) {
  prepara_pasta();
  QFile::remove(pasta_.file("Qr.jar"));
  abre_pedido(kTipoCorrugado, "1400050832");
  imprime();
  ASSERT_FALSE(mensagens_.messages().empty());
  EXPECT_EQ(mensagens_.texts().last(), "Erro ao Gerar o QRcode");
  nada_impresso();
  EXPECT_TRUE(impressora_padrao_atual());
}

TEST_F(Trabalho, FechaAsJanelasDeCalibragemEDescartaMargensNaoGravadas) {
  prepara_pasta();
  abre_pedido(kTipoFrenteCaixa);
  for (const QString& nome :
       {kJanelaMargensOcultaZPL2, kJanelaMargensCxZPL45, kJanelaMargensPackZPL, kJanelaCalibraTag})
    windows::show(nome);
  auto* caixa = static_cast<JanelaMargens*>(windows::find(kJanelaMargensCxZPL45));
  caixa->txtmargem1()->setText("9");  // typed, never saved
  quantidades(c(), {"1"});
  mensagens_.clear();
  imprime();

  EXPECT_FALSE(windows::isOpen(kJanelaMargensOcultaZPL2));
  EXPECT_FALSE(windows::isOpen(kJanelaMargensCxZPL45));
  EXPECT_FALSE(windows::isOpen(kJanelaMargensPackZPL));
  EXPECT_TRUE(windows::isOpen(kJanelaCalibraTag));
  EXPECT_EQ(etiquetas(etiquetadora(), kDigitosFrente), QStringList{"1/1 " + ean13("789123403310")});
}

// The sample order with the DEPARTAMENTO mark, whose products each number their volumes from
// 1, printed with the real QR program: every page's QR code reads back (zbarimg) as the pack
// code printed on that page, for both products.
TEST_F(Trabalho, CorrugadoComDepartamentoCadaPaginaComOQrDoSeuCodigo) {
  const QString java = QStandardPaths::findExecutable(QStringLiteral("java"));
  if (java.isEmpty()) GTEST_SKIP() << "no Java runtime";
  prepara_pasta();
  QFile::remove(pasta_.file("Qr.jar"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(QR_JAR), pasta_.file("Qr.jar")));
  ASSERT_TRUE(profile::writeString("Impressora", "Java",
                                   QFileInfo(QFileInfo(java).canonicalFilePath()).path(),
                                   pasta_.file(kArquivoIni)));
  abre_pedido(kTipoCorrugado);
  ASSERT_TRUE(e().tem_departamento);
  const struct {
    int produto;
    QString codigo;
    int volumes;
  } produtos[] = {{0, "7891234033108", 3}, {1, "7899876350012", 2}};
  for (const auto& produto : produtos) {
    SCOPED_TRACE(produto.produto);
    define_impressoras({kPadrao, kEtiquetadora}, kPadrao);
    mensagens_.clear();
    escolhe(c().cmb_referencia1, produto.produto);
    c().cmb_vol1->setCurrentIndex(0);
    c().cmb_vol2->setCurrentIndex(c().cmb_vol2->count() - 1);
    imprime();

    EXPECT_TRUE(mensagens_.messages().empty()) << mensagens_.texts().join('|').toStdString();
    const RecordingPrinter& p = etiquetadora();
    EXPECT_EQ(paginas(p), std::vector<QSize>(produto.volumes, kPaginaPack));
    const auto figuras = p.ops(PrintOp::Kind::Picture);
    ASSERT_EQ(figuras.size(), static_cast<size_t>(produto.volumes));
    for (int v = 0; v < produto.volumes; ++v) {
      SCOPED_TRACE(v + 1);
      EXPECT_EQ(figuras[v].page, v + 1);
      EXPECT_TRUE(textos_da_pagina(p, v + 1).contains(produto.codigo));
      EXPECT_EQ(testtools::decodeBarcodes(figuras[v].image, 1),
                QStringList{"QR-Code:" + produto.codigo});
    }
  }
}

// A keyboard-only operator prints with Enter on the focused print button; the window's key
// preview still takes the key, so the focus moves on afterwards.
TEST_F(Trabalho, EnterNoBotaoDeImprimirComFocoImprime) {
  prepara_pasta();
  abre_pedido(kTipoFrenteCaixa);
  foca(c().cmd_printacessorio);
  quantidades(c(), {"1"});
  tecla(c().cmd_printacessorio, Qt::Key_Return);
  EXPECT_TRUE(mensagens_.messages().empty()) << mensagens_.texts().join('|').toStdString();
  EXPECT_EQ(etiquetas(etiquetadora(), kDigitosFrente), QStringList{"1/1 " + ean13("789123403310")});
  EXPECT_EQ(etiquetadora().documentsEnded(), 1);
  EXPECT_TRUE(c().cmd_calibra->hasFocus());
}

}  // namespace
