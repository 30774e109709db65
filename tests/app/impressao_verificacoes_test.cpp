// The checks of the print button, in their order: each one says its message and prints
// nothing, closes the calibration windows and empties the scratch code all the same.

#include "impressao_fixture.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/forms.h"
#include "platform/profile.h"
#include "settings_ui/janelas_configuracao.h"
#include "tests/support/tools.h"

#include <QFile>

#include <functional>

namespace {

using Verificacao = ImpressaoTeste;

// One expected message box, checked field by field against what the recorder saw, in the order the
// boxes appeared.
struct Mensagem {
  QString texto;  // "%1" stands for the program folder
  MsgIcon icone;
  MsgButtons botoes;
};

// The only Yes/No box in the table. The answer queued for the case decides the outcome: No ends
// the job here, while Yes lets the next check run, as in "colour Yes, then no logo".
const Mensagem kSemCor{"O Item está sem COR!, Imprimir mesmo assim", MsgIcon::Question,
                       MsgButtons::YesNo};
// Shared by the product panel's code check and the carton's code check.
const Mensagem kCodigoInvalido{"Código Inválido", MsgIcon::None, MsgButtons::Ok};
const Mensagem kSemLogotipo{"O Arquivo do Logotipo não foi localizado", MsgIcon::Critical,
                            MsgButtons::Ok};
// Shown for a blank description, whether on the product panel or the carton panel.
const Mensagem kSelecione{"Selecione o Item que deseja Imprimir", MsgIcon::None, MsgButtons::Ok};

// One check to trip. It opens the order of one kind, removes pictures, changes the panel, queues
// answers, and then lists every box expected, in order.
struct Caso {
  const char* caso;
  QString tipo;
  QString numero;
  QStringList sem_figuras;  // pictures missing at start-up
  // Null when removing pictures is enough. Otherwise it runs after the order is loaded, so it
  // overwrites what loading filled in.
  std::function<void(Controles&)> altera;
  // Queued before the print, one answer for each question box the case expects.
  std::vector<MsgResult> respostas;
  std::vector<Mensagem> mensagens;
};

// Two blanks rather than an empty text. Every case that uses this still expects its message, so
// each check must count a box holding only blanks as empty.
void sem(QLineEdit* caixa) { caixa->setText("  "); }

TEST_F(Verificacao, CadaVerificacaoAvisaENaoImprime) {
  // Grouped by kind, with the cases in the order the checks run. Each case blanks one box or
  // removes one set of pictures, so it reaches exactly one check past the ones before it.
  const Caso casos[] = {
      // Product panel, any kind: the code first.
      {"blank code",
       kTipoFrenteCaixa,
       kPedido,
       {},
       [](Controles& c) { sem(c.txtcodigo); },
       {},
       {kCodigoInvalido}},
      {"blank code before the kind",
       "Tag",
       kPedido,
       {"composicao.jpg"},
       [](Controles& c) { sem(c.txtcodigo); },
       {},
       {kCodigoInvalido}},
      // Box front.
      {"no colour, answer No",
       kTipoFrenteCaixa,
       kPedido,
       {},
       [](Controles& c) { sem(c.txtcor); },
       {MsgResult::No},
       {kSemCor}},
      {"colour Yes, then no logo",
       kTipoFrenteCaixa,
       kPedido,
       {"marbeta.jpg"},
       [](Controles& c) { sem(c.txtcor); },
       {MsgResult::Yes},
       {kSemCor, kSemLogotipo}},
      {"box front without tornelz.jpg",
       kTipoFrenteCaixa,
       kPedido,
       {"tornelz.jpg"},
       nullptr,
       {},
       {kSemLogotipo}},
      {"box front, blank description",
       kTipoFrenteCaixa,
       kPedido,
       {},
       [](Controles& c) { sem(c.txtdescricao); },
       {},
       {kSelecione}},
      // Hidden labels.
      {"hidden, no colour, No",
       kTipoOculta,
       kPedido,
       {},
       [](Controles& c) { sem(c.txtcor); },
       {MsgResult::No},
       {kSemCor}},
      {"hidden, blank total",
       kTipoOculta,
       kPedido,
       {},
       [](Controles& c) { sem(c.TXTOCULTAS); },
       {},
       {{"Quantidade de Etiquetas Ocultas - Inválida", MsgIcon::Exclamation, MsgButtons::Ok}}},
      {"hidden needs no logo",
       kTipoOculta,
       kPedido,
       {"marbeta.jpg"},
       [](Controles& c) { sem(c.TXTOCULTAS); },
       {},
       {{"Quantidade de Etiquetas Ocultas - Inválida", MsgIcon::Exclamation, MsgButtons::Ok}}},
      // Hang tags: the pictures in their order, then the total.
      {"tag, no colour, No",
       kTipoTag,
       kPedido,
       {},
       [](Controles& c) { sem(c.txtcor); },
       {MsgResult::No},
       {kSemCor}},
      {"tag without any picture",
       kTipoTag,
       kPedido,
       {"composicao.jpg", "sintetico.jpg", "couro.jpg", "tecido.jpg"},
       nullptr,
       {},
       {{"A imagem da Composicção não foi localizada! [%1/composicao.jpg]", MsgIcon::Critical,
         MsgButtons::Ok}}},
      {"tag without sintetico.jpg",
       kTipoTag,
       kPedido,
       {"sintetico.jpg", "tecido.jpg"},
       nullptr,
       {},
       {{"A imagem do material Sintético não foi localizado! [%1/sintetico.jpg]", MsgIcon::Critical,
         MsgButtons::Ok}}},
      {"tag without couro.jpg",
       kTipoTag,
       kPedido,
       {"couro.jpg"},
       nullptr,
       {},
       {{"A imagem do material Couro não foi localizado! [%1/couro.jpg]", MsgIcon::Critical,
         MsgButtons::Ok}}},
      {"tag without tecido.jpg",
       kTipoTag,
       kPedido,
       {"tecido.jpg"},
       nullptr,
       {},
       {{"A imagem do material Tecido não foi localizado! [%1/tecido.jpg]", MsgIcon::Critical,
         MsgButtons::Ok}}},
      {"tag, blank total",
       kTipoTag,
       kPedido,
       {},
       [](Controles& c) { sem(c.TXTOCULTAS); },
       {},
       {{"Quantidade de Tags - Inválida", MsgIcon::Exclamation, MsgButtons::Ok}}},
      // Accessories: no colour question.
      {"accessory, no colour asks nothing",
       kTipoAcessorio,
       kPedido,
       {"tornelz.jpg"},
       [](Controles& c) { sem(c.txtcor); },
       {},
       {kSemLogotipo}},
      {"accessory, blank description",
       kTipoAcessorio,
       kPedido,
       {},
       [](Controles& c) { sem(c.txtdescricao); },
       {},
       {kSelecione}},
      // Cartons: colour, description, code.
      {"carton, no colour, No",
       kTipoCorrugado,
       "1400050832",
       {},
       [](Controles& c) { sem(c.txtcor1); },
       {MsgResult::No},
       {kSemCor}},
      {"carton, blank description",
       kTipoCorrugado,
       "1400050832",
       {},
       [](Controles& c) { sem(c.txtdescricao1); },
       {},
       {kSelecione}},
      {"carton, blank code",
       kTipoCorrugado,
       "1400050832",
       {},
       [](Controles& c) { sem(c.txtcodigo1); },
       {},
       {kCodigoInvalido}},
  };
  // Every case starts over with the folder, the printers and the window registry, so that windows
  // closed or files removed by one case cannot change the next.
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.caso);
    limpa_pasta();
    define_impressoras({kPadrao, kEtiquetadora}, kPadrao);
    // The registry is emptied and the settings windows registered again, so the `windows::show`
    // calls below find them.
    windows::reset();
    registra_janelas_configuracao();
    prepara_pasta();
    // Pictures are removed after `prepara_pasta` writes them and before the order opens.
    for (const QString& f : caso.sem_figuras) QFile::remove(pasta_.file(f));
    abre_pedido(caso.tipo, caso.numero);
    if (caso.altera) caso.altera(c());
    // The hidden-label margin window is left shut. Of the three opened, the print button must
    // close the box-front and carton ones even when it stops, and must leave the hang-tag one
    // open.
    for (const QString& nome : {kJanelaMargensCxZPL45, kJanelaMargensPackZPL, kJanelaCalibraTag})
      windows::show(nome);
    // A scratch value that the last assertion expects to be emptied, which shows the print button
    // clears it before any check can stop the job.
    e().txtbarra = "7891234033107";
    // Answers are queued before `mensagens_.clear()`, and the Yes/No cases depend on the queue
    // surviving that clear.
    for (MsgResult r : caso.respostas) mensagens_.queueAnswer(r);
    mensagens_.clear();
    imprime();

    const auto& vistas = mensagens_.messages();
    // The count is asserted first so the loop below indexes both vectors safely. For example,
    // "colour Yes, then no logo" must show exactly two boxes.
    ASSERT_EQ(vistas.size(), caso.mensagens.size()) << mensagens_.texts().join('|').toStdString();
    for (size_t i = 0; i < vistas.size(); ++i) {
      // "[%1/couro.jpg]" becomes "[<folder>/couro.jpg]", using the same path the fixture's folder
      // reports.
      EXPECT_EQ(vistas[i].text, QString(caso.mensagens[i].texto).replace("%1", pasta_.path()));
      EXPECT_EQ(vistas[i].icon, caso.mensagens[i].icone);
      EXPECT_EQ(vistas[i].buttons, caso.mensagens[i].botoes);
      // Every box here carries the default title; only the width-factor box in the next test uses
      // its own.
      EXPECT_EQ(vistas[i].title, kDefaultMessageTitle);
    }
    nada_impresso();
    EXPECT_TRUE(impressora_padrao_atual());
    EXPECT_FALSE(windows::isOpen(kJanelaMargensCxZPL45));
    EXPECT_FALSE(windows::isOpen(kJanelaMargensPackZPL));
    EXPECT_TRUE(windows::isOpen(kJanelaCalibraTag));
    EXPECT_EQ(e().txtbarra, "");
  }
}

// After Yes to the colour question, a carton still prints its one page, and no "BRANCO" appears on
// it in place of the missing colour.
TEST_F(Verificacao, SemCorComSimImprimeComACorEmBranco) {
  prepara_pasta();
  abre_pedido(kTipoCorrugado, "1400050832");
  c().txtcor1->clear();
  c().cmb_vol2->setCurrentText("1");
  mensagens_.queueAnswer(MsgResult::Yes);
  imprime();
  EXPECT_EQ(mensagens_.texts(), QStringList{"O Item está sem COR!, Imprimir mesmo assim"});
  EXPECT_EQ(paginas(etiquetadora()).size(), 1u);
  EXPECT_FALSE(textos_da_pagina(etiquetadora(), 1).contains("BRANCO"));
}

// The EAN-13 width factor of the settings file: a value that would cut the symbol stops every
// job that draws one before its first label, with one message; a blank or text value leaves
// the built-in 1.1, and a factor just above the threshold prints a symbol zbarimg reads.
TEST_F(Verificacao, FatorDeCorrecaoQueCortaOCodigoNaoImprimeNada) {
  // One value of the `Correcao` key, and what the expected message quotes. `mostrado` is empty for
  // the values that must let the job print.
  struct Fator {
    QString correcao;  // as the settings file holds it
    QString mostrado;  // in the message; empty when the job prints
  } fatores[] = {
      {"0", "0"}, {"0,03", "0,03"}, {"0,8455", "0,8455"}, {"-1,1", "-1,1"},
      {"", ""},   {"abc", ""},      {"0,8655", ""},
  };
  // The kinds that draw an EAN-13 symbol. Cartons carry none and are covered by the last test.
  const QString tipos[] = {kTipoFrenteCaixa, kTipoOculta, kTipoAcessorio, kTipoTag};
  // Seven factors times four kinds gives 28 runs, each from a fresh folder and fresh printers.
  for (const Fator& f : fatores) {
    for (const QString& tipo : tipos) {
      SCOPED_TRACE("Correcao=" + f.correcao.toStdString() + ", " + tipo.toStdString());
      limpa_pasta();
      define_impressoras({kPadrao, kEtiquetadora}, kPadrao);
      prepara_pasta();
      // Written after `prepara_pasta` and before the order opens, so the job reads this value.
      ASSERT_TRUE(
          profile::writeString("Impressora", "Correcao", f.correcao, pasta_.file(kArquivoIni)));
      abre_pedido(tipo);
      // One label of the first size (or one accessory).
      for (int j = 0; j < kCelulasGrade; ++j) c().txtnumero[j]->setText(j == 0 ? "1" : "");
      c().TXTPARES->setText("1");
      imprime();
      // "0,8455" stops the job and "0,8655" prints, so the threshold lies between these two
      // values. Blank and "abc" also print, falling back to the built-in 1.1.
      if (!f.mostrado.isEmpty()) {
        ASSERT_EQ(mensagens_.messages().size(), 1u) << mensagens_.texts().join('|').toStdString();
        const RecordedMessage& m = mensagens_.messages().front();
        // The value is quoted exactly as the file holds it, decimal comma and sign included, for
        // example "(-1,1)".
        EXPECT_EQ(m.text, "O valor de Correcao no arquivo Bravona.ini (" + f.mostrado +
                              ") não permite imprimir o código de barras inteiro.");
        EXPECT_EQ(m.icon, MsgIcon::Exclamation);
        EXPECT_EQ(m.buttons, MsgButtons::Ok);
        EXPECT_EQ(m.title, "ATENÇÃO!!!");
        nada_impresso();
        EXPECT_TRUE(impressora_padrao_atual());
        // A stopped job has no picture to decode.
        continue;
      }
      EXPECT_TRUE(mensagens_.messages().empty()) << mensagens_.texts().join('|').toStdString();
      // The first barcode picture, painted as on the label (35 mm wide at 300 dpi), reads back.
      const auto figuras = etiquetadora().ops(PrintOp::Kind::Picture);
      // The first picture under 40 pixels high is taken to be the barcode.
      const auto codigo = std::find_if(figuras.begin(), figuras.end(), [](const PrintOp& op) {
        return op.image.height() < 40;  // the logos and tag pictures are taller
      });
      ASSERT_NE(codigo, figuras.end());
      // 35 mm at 300 dpi is 35 × 300 / 25.4 ≈ 413 pixels wide. Fast (nearest-pixel) scaling keeps
      // the bar edges hard for the reader.
      const QImage pintada =
          codigo->image.scaled(413, 94, Qt::IgnoreAspectRatio, Qt::FastTransformation);
      const QStringList lidos = testtools::decodeBarcodes(pintada, 1, 40);
      ASSERT_EQ(lidos.size(), 1);
      // zbarimg prefixes each result with its symbology, and the sample codes begin with 789.
      EXPECT_TRUE(lidos.front().startsWith("EAN-13:789")) << lidos.front().toStdString();
    }
  }
}

// With factor 0, which stops every EAN-13 job above, a carton still prints its page with no box,
// because its pack code sits under a QR code.
TEST_F(Verificacao, FatorDeCorrecaoNaoDetemAsCaixasQueNaoTemEan13) {
  prepara_pasta();
  ASSERT_TRUE(profile::writeString("Impressora", "Correcao", "0", pasta_.file(kArquivoIni)));
  abre_pedido(kTipoCorrugado, "1400050832");
  c().cmb_vol2->setCurrentText("1");
  imprime();
  EXPECT_TRUE(mensagens_.messages().empty()) << mensagens_.texts().join('|').toStdString();
  EXPECT_EQ(paginas(etiquetadora()).size(), 1u);
}

}  // namespace
