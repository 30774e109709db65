/*
 * Tests the global job state in print_job_state: reset to start-up values, margin loading per
 * family from the settings file, page setup per label kind on the chosen printer, refusal when the
 * chosen printer is missing or the scheduler is unreachable, one failure report at job end, the
 * banner code, and column filling across rows. The fixture resets the globals, installs a
 * two-printer recording backend whose default is index 0 and whose label printer is index 1, keeps
 * a handle to it so cases can toggle the scheduler's silence, and records messages.
 */
#include "labels/print_job_state.h"
#include "labels/module1.h"

#include "barcode/ean13and8.h"
#include "platform/messages.h"
#include "platform/printers.h"
#include "platform/recording_printer.h"
#include "platform/units.h"

#include "tests/support/program_folder.h"

#include <gtest/gtest.h>

namespace {

// Index 0 is the default printer and index 1 the label printer; while semResposta holds a reason,
// the printer list is empty and unreachable() returns that reason.
class TwoPrinters : public PrinterBackend {
 public:
  QStringList printerNames() const override {
    return semResposta ? QStringList() : QStringList{"Padrao", "Etiquetadora"};
  }
  std::optional<QString> defaultPrinterName() const override { return QString("Padrao"); }
  std::unique_ptr<PrinterDevice> createDevice(int, const QString& name) override {
    return std::make_unique<RecordingPrinter>(name);
  }
  // A scheduler that does not answer lists no printer and says why.
  std::optional<QString> unreachable() const override { return semResposta; }
  std::optional<QString> semResposta;
};

// The chosen and default printer names and the banner caption can be changed per case; relistas
// counts how often the printer list is refilled.
struct Janela : JanelaPrincipal {
  QString escolhida = "Etiquetadora";
  QString padrao = "Padrao";
  QString bandeira = "MARBETA";
  QString impressoraEscolhida() const override { return escolhida; }
  QString impressoraPadrao() const override { return padrao; }
  QString bandeiraLoja() const override { return bandeira; }
  void relista_impressoras() override { ++relistas; }
  int relistas = 0;
};

class PrintJobStateTest : public ::testing::Test {
 protected:
  ProgramFolder folder;
  Janela janela;
  RecordingMessageService mensagens;
  // Non-owning pointer kept after ownership moves into printers; it stays valid while this backend
  // is installed.
  TwoPrinters* sistema = nullptr;
  void SetUp() override {
    reinicia_variaveis_publicas();
    auto backend = std::make_unique<TwoPrinters>();
    sistema = backend.get();
    printers::installBackend(std::move(backend));
    setMessageService(&mensagens);
  }
  void TearDown() override { setMessageService(nullptr); }
  // The one message shown, with the exclamation mark and the title of warnings.
  void umAviso(const QString& texto) {
    // On a count mismatch, every message text is shown to explain the failure.
    ASSERT_EQ(mensagens.messages().size(), 1u) << mensagens.texts().join('|').toStdString();
    EXPECT_EQ(mensagens.messages()[0].text, texto);
    EXPECT_EQ(mensagens.messages()[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(mensagens.messages()[0].title, "ATENÇÃO!!!");
  }
  void writeSettings(const QByteArray& bytes) { folder.writeBytes("Bravona.ini", bytes); }
  // Index 1 is the label printer, and TwoPrinters creates only RecordingPrinter devices.
  RecordingPrinter& etiquetadora() { return static_cast<RecordingPrinter&>(*printers::device(1)); }
};

// Every kind of state is dirtied first, so that one reset call must restore all of it.
TEST_F(PrintJobStateTest, OneCallBringsBackTheStateOfProgramStart) {
  // What jobs, layouts and start-up leave behind.
  for (FamiliaMargens f : {FamiliaMargens::FrenteCaixa, FamiliaMargens::OcultaAcessorio,
                           FamiliaMargens::Pack, FamiliaMargens::Tag}) {
    carrega_margens(f);
  }
  define_bandeira(janela);
  trabalho.coluna_atual = 1;
  coluna_margem(0, 40);
  trabalho.fonte_etiqueta = "Franklin Gothic Semilight";
  trabalho.tem_logo2 = trabalho.tem_couro = trabalho.imprime_qrcode = true;
  trabalho.deslocamento_x = 1.3f;
  fator_correcao = 0.9f;

  reinicia_variaveis_publicas();

  // Numbers 0, flags false, texts empty, and the EAN-13 width factor as start-up finds it.
  const EstadoTrabalho& t = trabalho;
  EXPECT_EQ(t.coluna_atual, 0);
  EXPECT_EQ(
      (std::vector<float>{
          t.margem_fc_col1, t.margem_fc_col2, t.margem_fc_topo, t.margem_oculta_col1,
          t.margem_oculta_col2, t.margem_oculta_topo, t.margem_pack_x, t.margem_pack_y,
          t.margem_tag_topo, t.margem_tag_picto_topo, t.margem_tag_col1, t.margem_tag_col2,
          t.margem_tag_picto_col1, t.margem_tag_picto_col2, t.deslocamento_x, t.deslocamento_y}),
      std::vector<float>(16, 0));
  EXPECT_EQ(t.letra_bandeira, QString());
  EXPECT_EQ(t.fonte_etiqueta, QString());
  EXPECT_EQ((std::vector<bool>{t.tem_logo1, t.tem_logo2, t.tem_composicao, t.tem_sintetico,
                               t.tem_couro, t.tem_tecido, t.imprime_qrcode}),
            std::vector<bool>(7, false));
  // The EAN-13 width factor is the one value that does not reset to zero.
  EXPECT_FLOAT_EQ(fator_correcao, 1.1f);
}

// Built-in values per family: box front 0/40/3, hidden 3/45/3, carton 3/3, hang tag as listed; the
// tag height comes back empty.
TEST_F(PrintJobStateTest, WithoutSettingsFileEveryFamilyTakesItsBuiltInValues) {
  carrega_margens(FamiliaMargens::FrenteCaixa);
  carrega_margens(FamiliaMargens::OcultaAcessorio);
  carrega_margens(FamiliaMargens::Pack);
  const QString altura = carrega_margens(FamiliaMargens::Tag);
  EXPECT_EQ((std::vector<float>{trabalho.margem_fc_col1, trabalho.margem_fc_col2,
                                trabalho.margem_fc_topo}),
            (std::vector<float>{0, 40, 3}));
  EXPECT_EQ((std::vector<float>{trabalho.margem_oculta_col1, trabalho.margem_oculta_col2,
                                trabalho.margem_oculta_topo}),
            (std::vector<float>{3, 45, 3}));
  EXPECT_EQ((std::vector<float>{trabalho.margem_pack_x, trabalho.margem_pack_y}),
            (std::vector<float>{3, 3}));
  EXPECT_EQ((std::vector<float>{trabalho.margem_tag_topo, trabalho.margem_tag_picto_topo,
                                trabalho.margem_tag_col1, trabalho.margem_tag_col2,
                                trabalho.margem_tag_picto_col1, trabalho.margem_tag_picto_col2}),
            (std::vector<float>{10, 30, 5, 45, 25, 70}));
  EXPECT_EQ(altura, QString());
}

// Values use a decimal comma; a blank or missing key gives the built-in value, for example
// Margem_oculta11 gives 45; a non-number keeps the value already held, which is 0 right after a
// reset.
TEST_F(PrintJobStateTest, BlankKeysTakeBuiltInValuesAndNonNumbersKeepTheLastValue) {
  writeSettings(
      "[MargemOcultaZebra]\r\nMargem_oculta1=2,5\r\nMargem_oculta11=\r\nMargem_oculta2=4\r\n"
      "Mx4045_1=1\r\nMx4045_2=abc\r\nPackX=x\r\nPackY=\r\n");
  carrega_margens(FamiliaMargens::OcultaAcessorio);
  EXPECT_FLOAT_EQ(trabalho.margem_oculta_col1, 2.5f);
  EXPECT_FLOAT_EQ(trabalho.margem_oculta_col2, 45);
  EXPECT_FLOAT_EQ(trabalho.margem_oculta_topo, 4);

  carrega_margens(FamiliaMargens::FrenteCaixa);
  EXPECT_FLOAT_EQ(trabalho.margem_fc_col2, 0);  // first job of the run: not a number keeps 0
  EXPECT_FLOAT_EQ(trabalho.margem_fc_topo, 3);  // missing key reads as blank
  trabalho.margem_fc_col2 = 40;                 // as an earlier job left it
  carrega_margens(FamiliaMargens::FrenteCaixa);
  EXPECT_FLOAT_EQ(trabalho.margem_fc_col2, 40);

  // The carton family starts from 3 on each load, so its non-number and blank keys both give 3.
  trabalho.margem_pack_x = 9;
  carrega_margens(FamiliaMargens::Pack);
  EXPECT_FLOAT_EQ(trabalho.margem_pack_x, 3);  // the carton set starts from 3 on every job
  EXPECT_FLOAT_EQ(trabalho.margem_pack_y, 3);
}

// A zero value, whether read or kept, gives the built-in value: mgColuna1=0 gives 5 and
// msPictograma=x over the reset 0 gives 30, while a blank msTag over 12 keeps 12.
TEST_F(PrintJobStateTest, HangTagMarginsKeepTheirValueUnlessItIsZero) {
  writeSettings(
      "[MargemSuperiorTag]\r\nmsTag=\r\nmgColuna1=0\r\nmgColuna2=50,5\r\n"
      "msPictograma=x\r\n[AlturaTag]\r\nalturatag=8500\r\n");
  trabalho.margem_tag_topo = 12;  // an earlier hang-tag test print
  const QString altura = carrega_margens(FamiliaMargens::Tag);
  EXPECT_EQ(altura, QStringLiteral("8500"));
  EXPECT_FLOAT_EQ(trabalho.margem_tag_topo, 12);
  EXPECT_FLOAT_EQ(trabalho.margem_tag_col1, 5);
  EXPECT_FLOAT_EQ(trabalho.margem_tag_col2, 50.5f);
  EXPECT_FLOAT_EQ(trabalho.margem_tag_picto_topo, 30);
}

// Sizes are in twips; the tag height rounds half to even, so "8500,5" gives 8500. The "abc" case
// relies on the case before it having left 8500, so the order of the cases matters.
TEST_F(PrintJobStateTest, EachKindGetsItsPageOnTheChosenPrinter) {
  struct Case {
    QString tipo;
    QString altura;
    double widthTwips, heightTwips;
  } cases[] = {
      {kTipoFrenteCaixa, "", 9000, 2660}, {kTipoOculta, "", 9000, 1200},
      {kTipoAcessorio, "", 9000, 1200},   {kTipoCorrugado, "", 9000, 9000},
      {kTipoTag, "", 12000, 8000},        {kTipoTag, "8500", 12000, 8500},
      {kTipoTag, "8500,5", 12000, 8500},  // halves to the even number
      {kTipoTag, "abc", 12000, 8500},     // not a number: the height as it was
  };
  trabalho.fonte_etiqueta = "Franklin Gothic Medium";
  for (const Case& c : cases) {
    SCOPED_TRACE((c.tipo + " " + c.altura).toStdString());
    ASSERT_TRUE(prepara_pagina(janela, c.tipo, c.altura));
    // prepara_pagina makes the chosen printer, index 1, current.
    EXPECT_EQ(printers::currentIndex(), 1);
    RecordingPrinter& p = etiquetadora();
    EXPECT_EQ(p.paperSize(), kPaperUserDefined);
    EXPECT_EQ(p.scaleMode(), ScaleMode::Millimeters);
    EXPECT_DOUBLE_EQ(p.widthTwips(), c.widthTwips);
    EXPECT_DOUBLE_EQ(p.heightTwips(), c.heightTwips);
    EXPECT_EQ(p.font().name, "Franklin Gothic Medium");
  }
}

// A chosen printer that is not among the system's printers the click reads never leaves the
// job on the one that is current: nothing is set up, the operator is told why, once.
TEST_F(PrintJobStateTest, AChosenPrinterThatIsNotListedTakesNoJob) {
  // A missing printer triggers one relist; an unreachable scheduler leaves the list alone and
  // passes its reason on; with no printer chosen, the message leaves the name out.
  const struct {
    const char* caso;
    QString escolhida;
    std::optional<QString> semResposta;
    QString aviso;
    int relistas;
  } casos[] = {
      {"gone: the list is filled again", "Removida", std::nullopt,
       "A impressora Removida não está mais instalada. Escolha outra impressora. Nada foi "
       "impresso.",
       1},
      {"the scheduler does not answer: the list stays", "Removida",
       QString("o serviço não respondeu"),
       "Não foi possível imprimir na impressora Removida: o serviço não respondeu.", 0},
      {"no printer chosen, the scheduler does not answer: no blank name", "",
       QString("o serviço não respondeu"), "Não foi possível imprimir: o serviço não respondeu.",
       0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    mensagens.clear();
    janela.relistas = 0;
    sistema->semResposta = c.semResposta;
    janela.escolhida = c.escolhida;
    // Either call returning false passes; the checks below show that nothing was set up, since the
    // default is still current and its page is not the 1200-twip hidden-label height.
    EXPECT_FALSE(tem_impressora_instalada(janela) && prepara_pagina(janela, kTipoOculta));
    umAviso(c.aviso);
    EXPECT_EQ(janela.relistas, c.relistas);
    EXPECT_EQ(printers::currentIndex(), 0);
    EXPECT_NE(printers::current().heightTwips(), 1200);  // no page set up
  }
}

// A document the printer does not take is said once when the job ends, with the system's
// reason and one full stop, however many labels were drawn; the next job starts clean.
TEST_F(PrintJobStateTest, ADocumentThePrinterDoesNotTakeIsSaidOnceAtTheEnd) {
  using Refusal = RecordingPrinter::Refusal;
  // inicios counts begin attempts over five prints: a refusal at begin is tried only once.
  const struct {
    const char* caso;
    Refusal recusa;
    int inicios;
  } casos[] = {
      {"the document cannot begin: asked once, not per label", Refusal::AtBegin, 1},
      {"the hand-over fails", Refusal::AtHandOver, 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    mensagens.clear();
    ASSERT_TRUE(prepara_pagina(janela, kTipoOculta));
    RecordingPrinter& p = etiquetadora();
    const int antes = p.beginAttempts();
    p.setRefusal(c.recusa, "Destination \"Etiquetadora\" is not accepting jobs.");
    for (int i = 0; i < 5; ++i) {
      // Print exceptions are swallowed here; only the reporting is under test.
      try {
        p.print("x");
      } catch (const std::exception&) {
      }
      // The job stays in progress only when the refusal comes at hand-over.
      EXPECT_EQ(trabalho_em_curso(), c.recusa != Refusal::AtBegin);
    }
    // Nothing is reported per label; the one warning comes from encerra_impressao.
    EXPECT_TRUE(mensagens.messages().empty());
    EXPECT_FALSE(encerra_impressao(janela));
    umAviso(
        "Não foi possível imprimir na impressora Etiquetadora: Destination \"Etiquetadora\" is "
        "not accepting jobs.");
    EXPECT_EQ(p.beginAttempts() - antes, c.inicios);
    EXPECT_EQ(printers::currentIndex(), 0);  // the default again

    // With the refusal cleared, a second job succeeds silently, so the failure does not carry
    // over.
    p.setRefusal(Refusal::None);
    mensagens.clear();
    ASSERT_TRUE(prepara_pagina(janela, kTipoOculta));
    p.print("y");
    EXPECT_TRUE(encerra_impressao(janela));
    EXPECT_TRUE(mensagens.messages().empty());
  }
}

// Only a caption starting with a capital M gives "M"; empty and lower-case captions give "Z".
TEST_F(PrintJobStateTest, BannerCodeIsMOnlyForACaptionStartingWithCapitalM) {
  for (const auto& [caption, code] : std::vector<std::pair<QString, QString>>{
           {"MARBETA", "M"}, {"TORNEL Z", "Z"}, {"", "Z"}, {"marbeta", "Z"}}) {
    janela.bandeira = caption;
    define_bandeira(janela);
    EXPECT_EQ(trabalho.letra_bandeira, code) << caption.toStdString();
  }
}

TEST_F(PrintJobStateTest, ColumnsFillRowsAcrossLayoutCallsAndTheJobEndsOnTheDefault) {
  ASSERT_TRUE(prepara_pagina(janela, kTipoOculta));
  trabalho.coluna_atual = 1;
  PrinterDevice& p = printers::current();
  auto label = [&](const QString& text) {
    // coluna_margem gives the x of the current column: 3 for column 1 and 45 for column 2, as the
    // expected positions below show.
    p.setCurrentX(coluna_margem(3, 45));
    p.setCurrentY(3);
    p.print(text);
    fecha_coluna();
  };
  for (const char* t : {"a", "b", "c"}) label(t);  // three labels of one size
  // Traced: a goes in column 1 and b in column 2 of page 1, then c goes in column 1 of page 2,
  // which leaves the counter at 2.
  EXPECT_EQ(trabalho.coluna_atual, 2);
  label("d");  // the next size fills the row
  encerra_impressao(janela);

  const auto texts = etiquetadora().texts();
  ASSERT_EQ(texts.size(), 4u);
  // Each pair is the x in mm and the page of a, b, c and d in turn.
  const std::pair<double, int> where[] = {{3, 1}, {45, 1}, {3, 2}, {45, 2}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(texts[i].xMm, where[i].first, 1e-6);
    EXPECT_EQ(texts[i].page, where[i].second);
  }
  // The last row ended with a new page, which feeds no blank label.
  EXPECT_EQ(etiquetadora().ops().back().kind, PrintOp::Kind::EndDocument);
  // Only the new page between b and c is recorded.
  EXPECT_EQ(etiquetadora().ops(PrintOp::Kind::NewPage).size(), 1u);
  // Ending the job makes the default printer current again.
  EXPECT_EQ(printers::currentIndex(), 0);
}

}  // namespace
