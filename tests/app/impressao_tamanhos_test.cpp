// The size loop of the print button on an order whose sizes cover every rule: a size without
// EAN, a size whose EAN the barcode drawer refuses, quantities that are no count, blank and
// zero quantities, and the stop on a size without codes.

#include "impressao_fixture.h"

#include "labels/print_job_state.h"

namespace {

// Order 77: BOTA CANO CURTO without a price, sizes 37 (3 pairs), 38 (no EAN), 39 (an EAN with a
// letter) and 40 (2 pairs); and one accessory whose EAN has 11 digits.
const QString kNumero = QStringLiteral("77");
const QString kE37 = QStringLiteral("7891000000373");
const QString kE40 = QStringLiteral("7891000000403");
const QString kE39 = QStringLiteral("78910000003X4");  // the check digit counts the letter as 0

class Tamanhos : public ImpressaoTeste {
 protected:
  void SetUp() override {
    ImpressaoTeste::SetUp();
    prepara_pasta();
    const QString resto = QStringLiteral(";;23;A;2;N;0;BOTAS;CANO CURTO");
    escreve_pedido_na_pasta("PEDIDO 77 FRENTE.txt",
                            {"LOJA MARBETA 22 - PEDIDO 77",
                             "3;AZUL;37;1;BOTA CANO CURTO;789100000037;7654321037" + resto,
                             "1;AZUL;38;2;BOTA CANO CURTO;;7654321038" + resto,
                             "1;AZUL;39;3;BOTA CANO CURTO;78910000003X;7654321039" + resto,
                             "2;AZUL;40;4;BOTA CANO CURTO;789100000040;7654321040" + resto});
    escreve_pedido_na_pasta("PEDIDO 77 ACESSORIO.txt",
                            {"LOJA MARBETA 22 - PEDIDO 77",
                             "5;AZUL;U;MOCHILA;23;A;78911122255;4567890001;49,90;2;N;0"});
  }
  void grade(const QStringList& quantidades) {
    for (int j = 0; j < 4; ++j) c().txtnumero[j]->setText(quantidades.value(j));
  }
  static QString aviso(const QString& tamanho, const QString& motivo) {
    return "Tamanho " + tamanho + " não impresso: " + motivo;
  }
};

TEST_F(Tamanhos, FrenteDeCaixaPulaSemEanEAvisaOEanRecusado) {
  abre_pedido(kTipoFrenteCaixa, kNumero);
  ASSERT_EQ(c().txtpreco->text(), "");
  imprime();

  // 38 goes without a word; 39 is named before any of its labels is drawn; the row of 37's
  // last label takes the first 40.
  ASSERT_EQ(mensagens_.texts(), QStringList{aviso("39", "código EAN inválido (" + kE39 + ").")});
  EXPECT_EQ(mensagens_.messages()[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(
      etiquetas(etiquetadora(), kDigitosFrente),
      (QStringList{"1/1 " + kE37, "1/2 " + kE37, "2/1 " + kE37, "2/2 " + kE40, "3/1 " + kE40}));
  for (const PrintOp& t : etiquetadora().texts()) EXPECT_NE(t.text, "39");
  EXPECT_EQ(c().txtpreco->text(), "0,00");
  EXPECT_EQ(etiquetadora().documentsEnded(), 1);
  EXPECT_TRUE(impressora_padrao_atual());
}

// A document that cannot begin ends the job at its first label: the sizes after it are not
// gone through, so the operator reads why the job failed and no warning about a later size.
TEST_F(Tamanhos, DocumentoQueNaoComecaEncerraOTrabalhoNoPrimeiroTamanho) {
  abre_pedido(kTipoFrenteCaixa, kNumero);
  etiquetadora().setRefusal(RecordingPrinter::Refusal::AtBegin, "Rejecting Jobs");
  imprime();
  EXPECT_EQ(mensagens_.texts(),
            QStringList{"Não foi possível imprimir na impressora Etiquetadora: Rejecting Jobs."});
  EXPECT_EQ(etiquetadora().beginAttempts(), 1);
  EXPECT_TRUE(impressora_padrao_atual());
}

TEST_F(Tamanhos, SemCodigosParaAOcultaEATagEImprimeOQueJaDesenhou) {
  struct Caso {
    QString tipo;
    DigitosEan digitos;
  } casos[] = {{kTipoOculta, kDigitosOculta}, {kTipoTag, kDigitosTag}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.tipo.toStdString());
    define_impressoras({kPadrao, kEtiquetadora}, kPadrao);
    abre_pedido(caso.tipo, kNumero);
    imprime();

    ASSERT_EQ(mensagens_.texts(), QStringList{"Erro - 1012 - Código Master - Contate Suporte "});
    EXPECT_EQ(mensagens_.messages()[0].icon, MsgIcon::None);
    // The six labels of 37 are printed now, and the chosen printer is let go.
    const RecordingPrinter& p = etiquetadora();
    QStringList seis;
    for (int i = 0; i < 6; ++i)
      seis << QStringLiteral("%1/%2 ").arg(i / 2 + 1).arg(i % 2 + 1) + kE37;
    EXPECT_EQ(etiquetas(p, caso.digitos), seis);
    EXPECT_EQ(p.documentsEnded(), 1);
    ASSERT_FALSE(p.ops().empty());
    EXPECT_EQ(p.ops().back().kind, PrintOp::Kind::EndDocument);
    EXPECT_TRUE(impressora_padrao_atual());

    // The next job is a document of its own.
    grade({"1"});
    mensagens_.clear();
    imprime();
    EXPECT_TRUE(mensagens_.messages().empty());
    EXPECT_EQ(etiquetas(p, caso.digitos, 2), (QStringList{"1/1 " + kE37, "1/2 " + kE37}));
    EXPECT_EQ(p.documentsEnded(), 2);
  }
}

TEST_F(Tamanhos, QuantidadesQueNaoSaoUmaContagem) {
  struct Caso {
    const char* caso;
    QString tipo;
    QStringList quantidades;  // 37, 38, 39, 40
    QStringList mensagens;
    QStringList etiquetas;
  } casos[] = {
      {"box front above 32767",
       kTipoFrenteCaixa,
       {"40000", "", "", "1"},
       {aviso("37", "quantidade inválida (40000).")},
       {"1/1 " + kE40}},
      {"hidden: twice the pairs above 32767",
       kTipoOculta,
       {"16384", "", "", "1"},
       {aviso("37", "quantidade inválida (16384).")},
       {"1/1 " + kE40, "1/2 " + kE40}},
      {"a quantity of blanks is no size",
       kTipoOculta,
       {"  ", "  ", "", "1"},
       {},
       {"1/1 " + kE40, "1/2 " + kE40}},
      // A zero quantity draws nothing, so its EAN is not looked at.
      {"zero", kTipoFrenteCaixa, {"0", "", "0", "1"}, {}, {"1/1 " + kE40}},
  };
  abre_pedido(kTipoFrenteCaixa, kNumero);
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.caso);
    define_impressoras({kPadrao, kEtiquetadora}, kPadrao);
    c().cmbtipo->setCurrentText(caso.tipo);
    grade(caso.quantidades);
    mensagens_.clear();
    imprime();
    EXPECT_EQ(mensagens_.texts(), caso.mensagens);
    const DigitosEan digitos = caso.tipo == kTipoOculta ? kDigitosOculta : kDigitosFrente;
    EXPECT_EQ(etiquetas(etiquetadora(), digitos), caso.etiquetas);
    EXPECT_TRUE(impressora_padrao_atual());
  }
}

TEST_F(Tamanhos, AdicionarQueEstouraAQuantidadeAvisaCadaTamanho) {
  abre();
  c().Frame2->show();
  c().txtlote->setText("32767");
  carrega(kNumero, kTipoFrenteCaixa);  // the panel adds the amount to every size
  c().CMBPRINTER->setCurrentText(kEtiquetadora);
  mensagens_.clear();
  ASSERT_EQ(c().txtnumero[0]->text(), "32770");
  imprime();
  EXPECT_EQ(mensagens_.texts(), (QStringList{aviso("37", "quantidade inválida (32770)."),
                                             aviso("39", "quantidade inválida (32768)."),
                                             aviso("40", "quantidade inválida (32769).")}));
  // Only the header reached the paper.
  EXPECT_EQ(paginas(etiquetadora()).size(), 1u);
  EXPECT_TRUE(etiquetas(etiquetadora(), kDigitosFrente).isEmpty());
  EXPECT_EQ(etiquetadora().documentsEnded(), 1);
}

TEST_F(Tamanhos, FrenteDeCaixaSemNadaParaImprimirNaoEscrevePreco) {
  struct Caso {
    const char* caso;
    QStringList quantidades;
    QString preco;
  } casos[] = {
      {"only a size without EAN", {"", "1"}, ""},
      {"a size with EAN and 0", {"0"}, "0,00"},
  };
  abre_pedido(kTipoFrenteCaixa, kNumero);
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.caso);
    c().txtpreco->clear();
    grade(caso.quantidades);
    imprime();
    EXPECT_TRUE(mensagens_.messages().empty());
    EXPECT_EQ(c().txtpreco->text(), caso.preco);
    nada_impresso();
    EXPECT_TRUE(impressora_padrao_atual());
  }
}

TEST_F(Tamanhos, AcessorioRecusadoAntesDeDesenhar) {
  struct Caso {
    const char* caso;
    QString quantidade;
    QString mensagem;
  } casos[] = {
      {"EAN of 11 digits", "5", "Acessório não impresso: código EAN inválido (78911122255)."},
      {"quantity above 32767", "32768", "Acessório não impresso: quantidade inválida (32768)."},
  };
  abre_pedido(kTipoAcessorio, kNumero);
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.caso);
    c().TXTPARES->setText(caso.quantidade);
    mensagens_.clear();
    imprime();
    EXPECT_EQ(mensagens_.texts(), QStringList{caso.mensagem});
    nada_impresso();
    EXPECT_TRUE(impressora_padrao_atual());
  }
}

}  // namespace
