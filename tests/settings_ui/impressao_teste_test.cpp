// The four calibration test prints on the recording printers: one row of two labels (one
// carton page) at the margins typed in the boxes, on the page of the family, on the printer
// chosen in the main window, and the default printer current again; the checks and their
// messages; the size choice; the carton's and the hang tag's choice of layout.

#include "impressao_teste_fixture.h"

#include "settings_ui/janelas_configuracao.h"

#include "barcode/ean13and8.h"
#include "labels/print_job_state.h"
#include "platform/forms.h"
#include "platform/printers.h"
#include "platform/units.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr double kTolerancia = 1e-3;  // mm

struct Lugar {
  double x, y;
};

// The pictures of the recorded job pasted into boxes of this size, in order.
std::vector<PrintOp> figuras_de(const RecordingPrinter& p, double w, double h) {
  std::vector<PrintOp> out;
  for (const PrintOp& f : p.ops(PrintOp::Kind::Picture)) {
    if (std::abs(f.wMm - w) < kTolerancia && std::abs(f.hMm - h) < kTolerancia) out.push_back(f);
  }
  return out;
}

class TestPrintTest : public ImpressaoTesteTest {
 protected:
  // Types each box's text (boxes the window does not have are left out) and clicks
  // "&Impressão de Teste".
  void imprime(const QString& janela,
               const std::vector<std::pair<const char*, const char*>>& caixas) {
    QWidget* w = abre_janela(janela);
    for (const auto& [nome, texto] : caixas) {
      if (auto* c = w->findChild<QLineEdit*>(QString::fromLatin1(nome)))
        digita(c, QString::fromLatin1(texto));
    }
    clica(w, QStringLiteral("cmd_teste"));
  }
  // The next case starts afresh: windows closed, printers new, the main window as it was,
  // nothing recorded.
  void recomeca() {
    TearDown();
    mensagens.clear();
    principal = PrincipalFalsa();
    SetUp();
  }
};

TEST_F(TestPrintTest, EachTestPrintIsOneRowAtTheTypedMarginsOnItsFamilysPage) {
  struct Caso {
    const char* situacao;
    const char* janela;
    QString tipo;
    const char* packnovo;
    std::vector<std::pair<const char*, const char*>> caixas;
    double larguraMm, alturaMm;  // the page: twips / 56.7
    double w, h;                 // the box the barcode (QR code, Code 39) is pasted into
    std::vector<Lugar> codigos;  // where each label's barcode lands
  } casos[] = {
      // Box fronts: 9000 x 2660 twips; the EAN-13 at (11.4, 33) from each label's origin.
      {"box front",
       "FrmMargensCxZPL45",
       kTipoFrenteCaixa,
       "T",
       {{"txtmargem1", "2,5"}, {"txtmargem2", "41"}, {"txtmargemsuperior", "1,5"}},
       158.75,
       46.9194,
       35,
       14,
       {{2.5 + 11.4, 1.5 + 33}, {41 + 11.4, 1.5 + 33}}},
      // Hidden labels: 9000 x 1200 twips; the origins sit 2.3 and 5 mm right of the margins,
      // the EAN-13 at (9.3, 10) from them.
      {"hidden",
       "FrmMargensOcultaZPL2",
       kTipoOculta,
       "T",
       {{"txtmargem1", "1"}, {"txtmargem2", "44,5"}, {"txtmargemsuperior", "2"}},
       158.75,
       21.1667,
       35,
       8,
       {{1 + 2.3 + 9.3, 2 + 10}, {44.5 + 5 + 9.3, 2 + 10}}},
      // Accessories share the window and the page; their origins sit 4.8 and 1.5 mm left of
      // the margins, a one-line description puts the EAN-13 at (4.6, 12), 35 x 11.
      {"accessory",
       "FrmMargensOcultaZPL2",
       kTipoAcessorio,
       "T",
       {{"txtmargem1", "6"}, {"txtmargem2", "44,5"}, {"txtmargemsuperior", "2"}},
       158.75,
       21.1667,
       35,
       11,
       {{6 - 4.8 + 4.6, 2 + 12}, {44.5 - 1.5 + 4.6, 2 + 12}}},
      // Any kind but "Oculta" prints an accessory row from the accessory fields.
      {"hidden window, kind switched to hang tags",
       "FrmMargensOcultaZPL2",
       kTipoTag,
       "T",
       {{"txtmargem1", "6"}, {"txtmargem2", "44,5"}, {"txtmargemsuperior", "2"}},
       158.75,
       21.1667,
       35,
       11,
       {{6 - 4.8 + 4.6, 2 + 12}, {44.5 - 1.5 + 4.6, 2 + 12}}},
      // Cartons: 9000 x 9000 twips, one page; the QR code at (49.5, 91) from the text origin.
      {"carton",
       "FrmMargensPackZPL",
       kTipoCorrugado,
       "T",
       {{"txtmargem1", "4"}, {"txtmargemsuperior", "2,5"}},
       158.75,
       158.75,
       42,
       42,
       {{4 + 49.5, 2.5 + 91}}},
      // Before the first order load the older carton label: its Code 39 at (13, 75).
      {"older carton",
       "FrmMargensPackZPL",
       kTipoCorrugado,
       "F",
       {{"txtmargem1", "4"}, {"txtmargemsuperior", "2,5"}},
       158.75,
       158.75,
       70,
       35,
       {{4 + 13, 2.5 + 75}}},
      // Hang tags: 9000 twips wide, as high as the window's box (8000); the EAN-13 at
      // (9.3, 10) from each tag's origin.
      {"hang tag",
       "FrmCalibraTag",
       kTipoTag,
       "T",
       {{"txtmargemsuperiorTag", "12"},
        {"txtmargemsuperiorPictograma", "31"},
        {"txtmargem1Coluna", "6"},
        {"txtmargem2Coluna", "47,5"},
        {"txtmargem1ColunaPicto", "26"},
        {"txtmargem2ColunaPicto", "71"}},
       158.75,
       141.1111,
       35,
       8,
       {{6 + 9.3, 12 + 10}, {47.5 + 9.3, 12 + 10}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.situacao);
    recomeca();
    prepara_java();
    principal.tipo = c.tipo;
    principal.packnovo = QString::fromLatin1(c.packnovo);
    if (principal.packnovo == "F") principal.eanpack = {"PACK-1", "PACK-2", "PACK-3"};

    imprime(QString::fromLatin1(c.janela), c.caixas);

    EXPECT_TRUE(mensagens.messages().empty()) << mensagens.texts().join('\n').toStdString();
    const RecordingPrinter& p = etiquetadora();
    const std::vector<PrintOp> inicio = p.ops(PrintOp::Kind::BeginDocument);
    ASSERT_EQ(inicio.size(), 1u);
    EXPECT_NEAR(inicio[0].pageMm.width(), c.larguraMm, kTolerancia);
    EXPECT_NEAR(inicio[0].pageMm.height(), c.alturaMm, kTolerancia);
    // One page, ended; nothing on the default printer, which is current again.
    EXPECT_TRUE(p.ops(PrintOp::Kind::NewPage).empty());
    EXPECT_EQ(p.documentsEnded(), 1);
    EXPECT_TRUE(impressora("Padrao").ops().empty());
    EXPECT_EQ(impressora_atual(), "Padrao");

    const std::vector<PrintOp> codigos = figuras_de(p, c.w, c.h);
    ASSERT_EQ(codigos.size(), c.codigos.size());
    for (size_t i = 0; i < codigos.size(); ++i) {
      SCOPED_TRACE("label " + std::to_string(i + 1));
      EXPECT_NEAR(codigos[i].xMm, c.codigos[i].x, kTolerancia);
      EXPECT_NEAR(codigos[i].yMm, c.codigos[i].y, kTolerancia);
    }
    // The boxes are not saved.
    EXPECT_TRUE(ini().isEmpty());
  }
}

TEST_F(TestPrintTest, TheFirstSizeWithAQuantityAndAnEanPrintsTwoLabelsWhateverItsQuantity) {
  // Sizes 33 and 34 have quantities but no EAN; 35 has quantity 1 and both codes; 36 would
  // qualify too but is never reached.
  imprime(kJanelaMargensCxZPL45, {});
  const std::vector<PrintOp> textos = etiquetadora().texts();
  int tamanhos35 = 0;
  for (const PrintOp& t : textos) {
    EXPECT_NE(t.text, "36");
    if (t.text == "35") ++tamanhos35;
  }
  EXPECT_EQ(tamanhos35, 2);
  EXPECT_EQ(principal.lblbarra(), "7891234567895");
  EXPECT_EQ(principal.lblmaster(), "1234567045035");
}

TEST_F(TestPrintTest, NoSizeToPrintDrawsNothingAndMakesTheDefaultPrinterCurrentAgain) {
  for (const char* janela : {"FrmMargensCxZPL45", "FrmMargensOcultaZPL2", "FrmCalibraTag"}) {
    SCOPED_TRACE(janela);
    recomeca();
    principal.tipo =
        QString::fromLatin1(janela) == "FrmMargensOcultaZPL2" ? kTipoOculta : kTipoFrenteCaixa;
    principal.quantidades = {"2", "3", "", ""};  // no size with a quantity has an EAN
    ASSERT_TRUE(printers::makeCurrent(1));       // "Etiquetadora"
    imprime(QString::fromLatin1(janela), {{"txtmargemsuperiorTag", "10"},
                                          {"txtmargemsuperiorPictograma", "30"},
                                          {"txtmargem1Coluna", "5"},
                                          {"txtmargem2Coluna", "45"},
                                          {"txtmargem1ColunaPicto", "25"},
                                          {"txtmargem2ColunaPicto", "70"}});
    EXPECT_TRUE(mensagens.messages().empty());
    EXPECT_TRUE(nada_impresso());
    EXPECT_EQ(impressora_atual(), "Padrao");
  }
}

// A printer list the test sets: none at all, as on a system without printers.
class SemImpressoras : public PrinterBackend {
 public:
  QStringList printerNames() const override { return {}; }
  std::optional<QString> defaultPrinterName() const override { return std::nullopt; }
  std::unique_ptr<PrinterDevice> createDevice(int, const QString& name) override {
    return std::make_unique<RecordingPrinter>(name);
  }
};

// A test print that cannot print says why, once, as the print button does, and draws nothing.
TEST_F(TestPrintTest, EachTestPrintThatCannotPrintSaysWhyOnce) {
  enum class Situacao { SemImpressora, Removida, Recusa };
  const struct {
    const char* caso;
    Situacao situacao;
    QString aviso;
  } situacoes[] = {
      {"no printer installed", Situacao::SemImpressora,
       "Nenhuma impressora instalada. Instale a impressora de etiquetas e tente novamente."},
      {"the chosen printer is gone", Situacao::Removida,
       "A impressora Removida não está mais instalada. Escolha outra impressora. Nada foi "
       "impresso."},
      {"the printer refuses the document", Situacao::Recusa,
       "Não foi possível imprimir na impressora Etiquetadora: Rejecting Jobs."},
  };
  const struct {
    const char* janela;
    QString tipo;
  } janelas[] = {{"FrmMargensCxZPL45", kTipoFrenteCaixa},
                 {"FrmMargensOcultaZPL2", kTipoOculta},
                 {"FrmMargensPackZPL", kTipoCorrugado},
                 {"FrmCalibraTag", kTipoTag}};
  for (const auto& s : situacoes) {
    for (const auto& j : janelas) {
      SCOPED_TRACE(std::string(s.caso) + ", " + j.janela);
      recomeca();
      prepara_java();
      principal.tipo = j.tipo;
      if (s.situacao == Situacao::SemImpressora)
        printers::installBackend(std::make_unique<SemImpressoras>());
      if (s.situacao == Situacao::Removida) principal.impressora = "Removida";
      if (s.situacao == Situacao::Recusa)
        etiquetadora().setRefusal(RecordingPrinter::Refusal::AtBegin, "Rejecting Jobs");
      imprime(QString::fromLatin1(j.janela), {{"txtmargemsuperiorTag", "10"},
                                              {"txtmargemsuperiorPictograma", "30"},
                                              {"txtmargem1Coluna", "5"},
                                              {"txtmargem2Coluna", "45"},
                                              {"txtmargem1ColunaPicto", "25"},
                                              {"txtmargem2ColunaPicto", "70"}});
      ASSERT_EQ(mensagens.messages().size(), 1u) << mensagens.texts().join('|').toStdString();
      EXPECT_EQ(mensagens.messages()[0].text, s.aviso);
      EXPECT_EQ(mensagens.messages()[0].icon, MsgIcon::Exclamation);
      EXPECT_EQ(mensagens.messages()[0].title, "ATENÇÃO!!!");
      // The list is filled again when its printer is gone, or emptied when none is left.
      EXPECT_EQ(principal.relistas, s.situacao == Situacao::Recusa ? 0 : 1);
      if (s.situacao != Situacao::SemImpressora) {
        EXPECT_TRUE(nada_impresso());
        EXPECT_LE(etiquetadora().beginAttempts(), 1);
      }
    }
  }
}

TEST_F(TestPrintTest, ABlankPriceIsPrintedAsZeroByTheBoxFrontAndPassedOnByTheAccessory) {
  principal.preco = "";
  imprime(kJanelaMargensCxZPL45, {});
  EXPECT_EQ(principal.preco, "0,00");

  recomeca();
  principal.preco = "";
  principal.tipo = kTipoAcessorio;
  imprime(kJanelaMargensOcultaZPL2, {});
  EXPECT_EQ(principal.preco, "");
  EXPECT_EQ(figuras_de(etiquetadora(), 35, 11).size(), 2u);
}

TEST_F(TestPrintTest, OnlyTheBoxFrontTestPrintChecksTheLogosAndTheDescription) {
  trabalho.tem_logo1 = false;
  principal.descricao = "";
  principal.tipo = kTipoOculta;
  imprime(kJanelaMargensOcultaZPL2, {});
  EXPECT_TRUE(mensagens.messages().empty());
  EXPECT_EQ(figuras_de(etiquetadora(), 35, 8).size(), 2u);
}

TEST_F(TestPrintTest, TheBoxFrontTestPrintsOwnChecks) {
  struct Caso {
    const char* situacao;
    std::function<void(PrincipalFalsa&)> prepara;
    QString mensagem;  // empty: none
    MsgIcon icone;
  } casos[] = {
      {"the kind switched away from box fronts: nothing, silently",
       [](PrincipalFalsa& p) { p.tipo = kTipoTag; }, "", MsgIcon::None},
      {"a banner logo missing at start-up", [](PrincipalFalsa&) { trabalho.tem_logo2 = false; },
       "O Arquivo do Logotipo não foi localizado", MsgIcon::Critical},
      {"a blank description", [](PrincipalFalsa& p) { p.descricao = "   "; },
       "Selecione o Item que deseja Imprimir", MsgIcon::None},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.situacao);
    recomeca();
    c.prepara(principal);
    imprime(kJanelaMargensCxZPL45, {});
    if (c.mensagem.isEmpty()) {
      EXPECT_TRUE(mensagens.messages().empty());
    } else {
      ASSERT_EQ(mensagens.messages().size(), 1u);
      EXPECT_EQ(mensagens.messages()[0].text, c.mensagem);
      EXPECT_EQ(mensagens.messages()[0].icon, c.icone);
      EXPECT_EQ(mensagens.messages()[0].buttons, MsgButtons::Ok);
    }
    EXPECT_TRUE(nada_impresso());
  }
}

TEST_F(TestPrintTest, AMarginBoxThatGivesNoNumberStopsTheTestPrintLikeABlankOne) {
  struct Caso {
    const char* janela;
    std::vector<std::pair<const char*, const char*>> caixas;  // set as the window holds them
    const char* foco;                                         // the first box that fails
  } casos[] = {
      {"FrmMargensCxZPL45", {{"txtmargem1", ""}}, "txtmargem1"},                    // blank
      {"FrmMargensCxZPL45", {{"txtmargem2", "-"}}, "txtmargem2"},                   // a lone minus
      {"FrmMargensCxZPL45", {{"txtmargemsuperior", "2,,5"}}, "txtmargemsuperior"},  // two commas
      {"FrmMargensOcultaZPL2", {{"txtmargem1", "2,,5"}}, "txtmargem1"},
      {"FrmMargensOcultaZPL2", {{"txtmargem2", "   "}}, "txtmargem2"},  // blanks only
      {"FrmMargensOcultaZPL2", {{"txtmargemsuperior", "-"}}, "txtmargemsuperior"},
      {"FrmMargensPackZPL", {{"txtmargem1", "-,"}}, "txtmargem1"},
      {"FrmMargensPackZPL", {{"txtmargemsuperior", ""}}, "txtmargemsuperior"},
      {"FrmMargensPackZPL", {{"txtmargemsuperior", "1,5,"}}, "txtmargemsuperior"},
      // The first failing box in the order column 1, column 2, top.
      {"FrmMargensCxZPL45", {{"txtmargemsuperior", ""}, {"txtmargem2", "-"}}, "txtmargem2"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.janela) + " " + c.foco);
    recomeca();
    principal.tipo =
        QString::fromLatin1(c.janela) == "FrmMargensOcultaZPL2" ? kTipoOculta : kTipoFrenteCaixa;
    QWidget* w = abre_ativa(QString::fromLatin1(c.janela));
    for (const auto& [nome, texto] : c.caixas)
      controle<QLineEdit>(w, QString::fromLatin1(nome))->setText(QString::fromUtf8(texto));
    controle<QPushButton>(w, "cmd_exit")->setFocus();
    clica(w, "cmd_teste");
    ASSERT_EQ(mensagens.texts(), QStringList{"Informe a Margem..."});
    EXPECT_EQ(mensagens.messages()[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(mensagens.messages()[0].icon, MsgIcon::None);
    EXPECT_TRUE(controle<QLineEdit>(w, QString::fromLatin1(c.foco))->hasFocus());
    EXPECT_TRUE(nada_impresso());
  }
}

TEST_F(TestPrintTest, TheHangTagTestPrintNamesTheGroupOfTheFirstBoxThatGivesNoNumber) {
  struct Caso {
    std::vector<std::pair<const char*, const char*>> caixas;
    const char* mensagem;
  } casos[] = {
      {{{"txtmargemsuperiorTag", ""}}, "Informe a Margem superior"},
      {{{"txtmargemsuperiorPictograma", "-"}}, "Informe a Margem superior"},
      {{{"txtmargem1Coluna", "2,,5"}}, "Informe a Margem Esquerda"},
      {{{"txtmargem2Coluna", ""}}, "Informe a Margem Esquerda"},
      {{{"txtmargem1ColunaPicto", "-"}}, "Informe a Margem Esquerda do Pictograma"},
      {{{"txtmargem2ColunaPicto", " "}}, "Informe a Margem Esquerda do Pictograma"},
      // The top margins first, then the columns, then the pictogram columns.
      {{{"txtmargem2ColunaPicto", ""}, {"txtmargem1Coluna", "-"}}, "Informe a Margem Esquerda"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensagem);
    recomeca();
    principal.tipo = kTipoTag;
    QWidget* w = abre_ativa(kJanelaCalibraTag);
    for (const char* nome :
         {"txtmargemsuperiorTag", "txtmargemsuperiorPictograma", "txtmargem1Coluna",
          "txtmargem2Coluna", "txtmargem1ColunaPicto", "txtmargem2ColunaPicto"})
      controle<QLineEdit>(w, QString::fromLatin1(nome))->setText("10");
    for (const auto& [nome, texto] : c.caixas)
      controle<QLineEdit>(w, QString::fromLatin1(nome))->setText(QString::fromUtf8(texto));
    auto* sair = controle<QPushButton>(w, "cmd_exit");
    sair->setFocus();
    clica(w, "cmd_teste");
    EXPECT_EQ(mensagens.texts(), QStringList{QString::fromUtf8(c.mensagem)});
    EXPECT_TRUE(sair->hasFocus());  // the focus is not moved
    EXPECT_TRUE(nada_impresso());
  }
}

TEST_F(TestPrintTest, TheCartonTestPrintsTheVolumeShownFirstOnly) {
  prepara_java();
  principal.vol1Texto = "3";  // volumes 3 to 7 chosen in the main window
  imprime(kJanelaMargensPackZPL, {});
  bool codigoDoVolume3 = false;
  for (const PrintOp& t : etiquetadora().texts()) {
    if (t.text == "17890000000033") codigoDoVolume3 = true;
    EXPECT_FALSE(t.text.startsWith("Volume: ") && t.text != "Volume: 3/7") << t.text.toStdString();
  }
  EXPECT_TRUE(codigoDoVolume3);
  EXPECT_EQ(figuras_de(etiquetadora(), 42, 42).size(), 1u);

  // A first volume that is not a whole number: no label, and the default printer again.
  recomeca();
  prepara_java();
  principal.vol1Texto = "x";
  ASSERT_TRUE(printers::makeCurrent(1));
  imprime(kJanelaMargensPackZPL, {});
  EXPECT_TRUE(nada_impresso());
  EXPECT_EQ(impressora_atual(), "Padrao");
}

TEST_F(TestPrintTest, TheHiddenInvertedPrintBoxChoosesTheSecondHangTagLayout) {
  // The composition picture is 58 x 13.5 mm on the hang tag, 58 x 15 on the second layout.
  struct Caso {
    Qt::CheckState rotacao;
    double alturaComposicao;
  } casos[] = {{Qt::Unchecked, 13.5}, {Qt::Checked, 15}, {Qt::PartiallyChecked, 15}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.rotacao));
    recomeca();
    principal.tipo = kTipoTag;
    QWidget* w = abre_janela(kJanelaCalibraTag);
    for (const char* nome :
         {"txtmargemsuperiorTag", "txtmargemsuperiorPictograma", "txtmargem1Coluna",
          "txtmargem2Coluna", "txtmargem1ColunaPicto", "txtmargem2ColunaPicto"})
      controle<QLineEdit>(w, QString::fromLatin1(nome))->setText("10");
    controle<QCheckBox>(w, "chkrotacao")->setCheckState(c.rotacao);
    clica(w, "cmd_teste");
    EXPECT_EQ(figuras_de(etiquetadora(), 58, c.alturaComposicao).size(), 2u);
  }
}

TEST_F(TestPrintTest, APageHeightThatIsNotA16BitNumberLeavesThePrintersHeight) {
  struct Caso {
    const char* altura;
    double alturaMm;
  } casos[] = {
      {"8500", 8500 / units::kTwipsPerMm},
      {"8000,6", 8001 / units::kTwipsPerMm},  // a decimal part is rounded
      {"abc", 5000 / units::kTwipsPerMm},     // not a number: as the printer had it
      {"40000", 5000 / units::kTwipsPerMm},   // past 32767
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.altura);
    recomeca();
    principal.tipo = kTipoTag;
    etiquetadora().setHeightTwips(5000);
    QWidget* w = abre_janela(kJanelaCalibraTag);
    for (const char* nome :
         {"txtmargemsuperiorTag", "txtmargemsuperiorPictograma", "txtmargem1Coluna",
          "txtmargem2Coluna", "txtmargem1ColunaPicto", "txtmargem2ColunaPicto"})
      controle<QLineEdit>(w, QString::fromLatin1(nome))->setText("10");
    controle<QLineEdit>(w, "Text1")->setText(c.altura);
    clica(w, "cmd_teste");
    const auto inicio = etiquetadora().ops(PrintOp::Kind::BeginDocument);
    ASSERT_EQ(inicio.size(), 1u);
    EXPECT_NEAR(inicio[0].pageMm.height(), c.alturaMm, kTolerancia);
  }
}

TEST_F(TestPrintTest, ACodeTheBarcodeDrawerRefusesEndsTheRowButNotTheTestPrint) {
  principal.codigos["35"] = {"78912345", "1234567045035"};  // not 12 digits
  imprime(kJanelaMargensCxZPL45, {});
  EXPECT_TRUE(mensagens.messages().empty());
  EXPECT_TRUE(figuras_de(etiquetadora(), 35, 14).empty());
  EXPECT_EQ(etiquetadora().documentsEnded(), 1);  // what was drawn goes out
  EXPECT_EQ(impressora_atual(), "Padrao");
}

TEST_F(TestPrintTest, TheMarginsStayInTheJobStateUntilTheNextJob) {
  imprime(kJanelaMargensCxZPL45,
          {{"txtmargem1", "2,5"}, {"txtmargem2", "-1"}, {"txtmargemsuperior", "0"}});
  EXPECT_FLOAT_EQ(trabalho.margem_fc_col1, 2.5f);
  EXPECT_FLOAT_EQ(trabalho.margem_fc_col2, -1.0f);
  EXPECT_FLOAT_EQ(trabalho.margem_fc_topo, 0.0f);
  EXPECT_EQ(trabalho.letra_bandeira, "M");
  EXPECT_EQ(trabalho.coluna_atual, 1);  // back to 1 after the right-hand label
}

TEST_F(TestPrintTest, AWidthFactorThatWouldCutTheEanStopsEveryTestPrintThatDrawsOne) {
  const float guardado = fator_correcao;
  const struct {
    const char* janela;
    QString tipo;
  } casos[] = {{"FrmMargensCxZPL45", kTipoFrenteCaixa},
               {"FrmMargensOcultaZPL2", kTipoOculta},
               {"FrmMargensOcultaZPL2", kTipoAcessorio},
               {"FrmCalibraTag", kTipoFrenteCaixa}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(std::string(caso.janela) + " " + caso.tipo.toStdString());
    recomeca();  // the job state's reset brings the factor back to 1.1
    fator_correcao = 0.8455f;
    principal.tipo = caso.tipo;
    imprime(QString::fromLatin1(caso.janela), {{"txtmargemsuperiorTag", "10"},
                                               {"txtmargemsuperiorPictograma", "30"},
                                               {"txtmargem1Coluna", "5"},
                                               {"txtmargem2Coluna", "45"},
                                               {"txtmargem1ColunaPicto", "25"},
                                               {"txtmargem2ColunaPicto", "70"}});
    ASSERT_EQ(mensagens.messages().size(), 1u);
    EXPECT_EQ(mensagens.messages().front().text,
              "O valor de Correcao no arquivo Bravona.ini (0,8455) não permite imprimir o "
              "código de barras inteiro.");
    EXPECT_EQ(mensagens.messages().front().icon, MsgIcon::Exclamation);
    EXPECT_EQ(mensagens.messages().front().title, "ATENÇÃO!!!");
    EXPECT_TRUE(nada_impresso());
  }
  fator_correcao = guardado;
}

}  // namespace
