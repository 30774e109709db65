// A print that cannot happen says so, once, and goes to no other printer: the print button on
// the sample orders with a chosen printer that is gone or refuses the document, and a carton
// whose volume lost its pack-code line at load.

#include "impressao_fixture.h"

#include "labels/print_job_state.h"

namespace {

using Falha = ImpressaoTeste;
using Refusal = RecordingPrinter::Refusal;

void quantidades(Controles& c, const QStringList& valores) {
  for (int j = 0; j < kCelulasGrade; ++j) c.txtnumero[j]->setText(valores.value(j));
}

QStringList itens(const QComboBox* lista) {
  QStringList texto;
  for (int i = 0; i < lista->count(); ++i) texto << lista->itemText(i);
  return texto;
}

// Every job, its header included, on a printer whose documents cannot begin: the job ends at
// its first drawing, the printer is asked once, and the operator reads why once.
TEST_F(Falha, CadaTrabalhoRecusadoPelaImpressoraAvisaUmaVez) {
  const struct {
    const char* caso;
    QString tipo;
    QString pedido;
    QStringList quantidades;
    QString pares;
  } casos[] = {
      {"box front with its header", kTipoFrenteCaixa, kPedido, {"1", "2"}, ""},
      {"hidden labels with their header", kTipoOculta, kPedido, {"1", "2"}, ""},
      {"hang tags with their header", kTipoTag, kPedido, {"1", "2"}, ""},
      {"accessories", kTipoAcessorio, kPedido, {}, "3"},
      {"cartons", kTipoCorrugado, "1400050832", {}, ""},
  };
  prepara_pasta();
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    define_impressoras({kPadrao, kEtiquetadora}, kPadrao);
    abre_pedido(caso.tipo, caso.pedido);
    c().Frame2->show();
    if (caso.tipo != kTipoCorrugado) quantidades(c(), caso.quantidades);
    if (!caso.pares.isEmpty()) c().TXTPARES->setText(caso.pares);
    etiquetadora().setRefusal(Refusal::AtBegin, "Rejecting Jobs");
    imprime();

    EXPECT_EQ(mensagens_.texts(),
              QStringList{"Não foi possível imprimir na impressora Etiquetadora: Rejecting Jobs."});
    EXPECT_EQ(etiquetadora().beginAttempts(), 1);
    nada_impresso();
    EXPECT_TRUE(impressora_padrao_atual());
  }
}

// The scheduler takes the document no more once it is drawn: said once, at the end.
TEST_F(Falha, DocumentoQueNaoChegaAoSistemaAvisaUmaVez) {
  prepara_pasta();
  abre_pedido(kTipoFrenteCaixa);
  quantidades(c(), {"3", "1"});
  etiquetadora().setRefusal(Refusal::AtHandOver,
                            "Destination \"Etiquetadora\" is not accepting jobs.");
  imprime();
  um_aviso(
      "Não foi possível imprimir na impressora Etiquetadora: Destination \"Etiquetadora\" is not "
      "accepting jobs.");
  EXPECT_EQ(etiquetadora().documentsEnded(), 1);
  EXPECT_TRUE(impressora(kPadrao).ops().empty());
}

// The printer chosen in the list was removed after start-up: nothing is printed anywhere, the
// operator is told once, and the list no longer offers it.
TEST_F(Falha, ImpressoraEscolhidaRemovidaNaoImprimeEmOutra) {
  prepara_pasta();
  abre_pedido(kTipoFrenteCaixa);
  quantidades(c(), {"1"});
  define_impressoras({kPadrao}, kPadrao);
  imprime();
  um_aviso(
      "A impressora Etiquetadora não está mais instalada. Escolha outra impressora. Nada foi "
      "impresso.");
  EXPECT_TRUE(impressora(kPadrao).ops().empty());
  EXPECT_EQ(itens(c().CMBPRINTER), QStringList{kPadrao});
}

// A carton line refused at load, or one whose pack code is blank, leaves its volume without a
// pack code: a range that holds it prints nothing and names it; a range without it prints; a
// product with no pack codes at all (every one blank) prints without QR codes, as before.
TEST_F(Falha, VolumeSemCodigoDePackNaoImprimeOCorrugado) {
  const QString semCodigo = QStringLiteral(";SANDALIA IND;PRETO;SANDALIA;");
  const QString codigoEmBranco =
      QStringLiteral(";5678900000;BOTA IND;MARROM;BOTA;%1;1789;P M G;5 7 3;15;25/1;LOJA 022;%2/3");
  prepara_pasta();
  escreve_pedido_88(
      {"7895550000111", "7895550000128", "78955|50000135"},
      {"15;4;4567890000" + semCodigo + ";1789;P M G;5 7 3;15;25/1;LOJA 022;1/2",
       "15;5;4567890000" + semCodigo + ";1789;P M G;5 7 3;15;25/1;LOJA 022;2/2",
       "15;6" + codigoEmBranco.arg("7895550000111").arg(1), "15;7" + codigoEmBranco.arg("").arg(2),
       "15;8" + codigoEmBranco.arg("7895550000135").arg(3)});
  abre_pedido(kTipoCorrugado, "88");
  const struct {
    const char* caso;
    int produto;
    QString primeiro, ultimo;
    QStringList avisos;
    int paginas;
  } casos[] = {
      {"volumes 1 to 3, the third refused",
       0,
       "1",
       "3",
       {"O volume 3/3 do produto 3456789000 não tem código de pack no arquivo do pedido. Nada "
        "foi impresso."},
       0},
      {"volumes 1 to 2", 0, "1", "2", {}, 2},
      {"a product without pack codes", 1, "1", "2", {}, 2},
      {"volumes 1 to 3, the second with a blank code",
       2,
       "1",
       "3",
       {"O volume 2/3 do produto 5678900000 não tem código de pack no arquivo do pedido. Nada "
        "foi impresso."},
       0},
      {"volume 3 alone", 2, "3", "3", {}, 1},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    define_impressoras({kPadrao, kEtiquetadora}, kPadrao);
    escolhe(c().cmb_referencia1, caso.produto);
    c().CMBPRINTER->setCurrentText(kEtiquetadora);
    c().cmb_vol1->setCurrentText(caso.primeiro);
    c().cmb_vol2->setCurrentText(caso.ultimo);
    mensagens_.clear();
    imprime();
    EXPECT_EQ(mensagens_.texts(), caso.avisos);
    for (const RecordedMessage& m : mensagens_.messages()) {
      EXPECT_EQ(m.icon, MsgIcon::Exclamation);
      EXPECT_EQ(m.title, "ATENÇÃO!!!");
    }
    EXPECT_EQ(paginas(etiquetadora()).size(), static_cast<size_t>(caso.paginas));
    EXPECT_TRUE(impressora(kPadrao).ops().empty());
  }
}

}  // namespace
