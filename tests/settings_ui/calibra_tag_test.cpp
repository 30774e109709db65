// The hang-tag calibration window: its six margins without standards, the page height, the
// hidden inverted-print box, and its drawing of two tags.

#include "settings_ui/frm_calibra_tag.h"

#include "janela_fixture.h"

#include "platform/forms.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The six margin boxes in a fixed order: every expected list that margens() is compared with lists
// its values in this same order.
const char* const kCaixas[] = {"txtmargemsuperiorTag",  "txtmargemsuperiorPictograma",
                               "txtmargem1Coluna",      "txtmargem2Coluna",
                               "txtmargem1ColunaPicto", "txtmargem2ColunaPicto"};

class CalibraTagTest : public JanelaTest {
 protected:
  // Opens the window through its registered name; while it is already open this returns the same
  // instance, as the reopening test shows.
  FrmCalibraTag* abre_tag() { return abre<FrmCalibraTag>("FrmCalibraTag"); }
  // Collects each box's text exactly as shown, with no conversion, so a blank margin comes back as
  // an empty string rather than a number.
  QStringList margens(FrmCalibraTag* w) {
    QStringList t;
    for (const char* nome : kCaixas) t << controle<QLineEdit>(w, nome)->text();
    return t;
  }
};

TEST_F(CalibraTagTest, WithoutASettingsFileBlankMarginsAndTheStandardHeight) {
  FrmCalibraTag* w = abre_tag();
  EXPECT_EQ(w->windowTitle(), "Calibrar Margens - Tag");
  // Six empty strings: with no settings file no margin gets a standard value.
  EXPECT_EQ(margens(w), QStringList(6, QString()));
  EXPECT_EQ(w->Text1()->text(), "8000");
  EXPECT_EQ(w->rotacao(), 0);
  EXPECT_EQ(controle<QLineEdit>(w, "TXTALTURA")->text(), "55");
  EXPECT_FALSE(isShown(w->chkrotacao())) << "the operator never sees the inverted-print box";

  // Saving with nothing loaded writes every margin key blank, rotacao=0 and the standard height,
  // with CRLF line endings; the save then closes the window without any message.
  clica(w, "cmd_gravar");
  EXPECT_EQ(ini(),
            "[MargemSuperiorTag]\r\nmsTag=\r\nmsPictograma=\r\nmgColuna1=\r\nmgColuna2=\r\n"
            "mgColuna1Picto=\r\nmgColuna2Picto=\r\nrotacao=0\r\n[AlturaTag]\r\nalturatag=8000\r\n");
  EXPECT_FALSE(windows::isOpen("FrmCalibraTag"));
  EXPECT_TRUE(mensagens.messages().empty());
}

TEST_F(CalibraTagTest, LoadsAsReadAndSavesBackInPlace) {
  escreve_ini(fixture("tag_editado.ini"));
  FrmCalibraTag* w = abre_tag();
  // A blank or missing margin stays blank: hang tags have no standard margins.
  EXPECT_EQ(margens(w), (QStringList{"10", "30,5", "5", "", "25", ""}));
  EXPECT_EQ(w->Text1()->text(), "9000");
  EXPECT_EQ(w->chkrotacao()->checkState(), Qt::Checked);
  clica(w, "cmd_gravar");
  EXPECT_EQ(ini(), fixture("tag_editado_gravado.ini"));
}

TEST_F(CalibraTagTest, TypedMarginsAreSavedAsTypedBlankIncluded) {
  escreve_ini(fixture("tag_editado.ini"));
  FrmCalibraTag* w = abre_tag();
  // Traced against the list checked after reopening: "12.5" is stored as "12,5" by the decimal
  // rule, "70x" loses the letter and is stored as "70", and the emptied pictogram margin is saved
  // blank instead of falling back to anything.
  digita(w->txtmargemsuperiorTag(), "12.5");
  digita(w->txtmargem2ColunaPicto(), "70x");
  digita(w->txtmargemsuperiorPictograma(), "");
  digita(w->Text1(), "8500");
  clica(w, "cmd_gravar");

  // The save closed the window, so this opens a fresh one that reads back what was just written.
  w = abre_tag();
  EXPECT_EQ(margens(w), (QStringList{"12,5", "", "5", "", "25", "70"}));
  EXPECT_EQ(w->Text1()->text(), "8500");
  // The fixture's ticked rotacao is saved again and reloaded as 1.
  EXPECT_EQ(w->rotacao(), 1) << "rotacao 1 stays ticked through every save";
}

TEST_F(CalibraTagTest, HeightBlankOrMissingShowsTheStandard) {
  struct Caso {
    const char* situacao;
    QByteArray ini;
    const char* altura;
  } casos[] = {
      {"key blank", "[AlturaTag]\r\nalturatag=  \r\n", "8000"},
      {"key missing", "[MargemSuperiorTag]\r\nmsTag=10\r\n", "8000"},
      {"a value", "[AlturaTag]\r\nalturatag=7200\r\n", "7200"},
      {"not a number, shown as it is", "[AlturaTag]\r\nalturatag=alta\r\n", "alta"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.situacao);
    escreve_ini(c.ini);
    EXPECT_EQ(abre_tag()->Text1()->text(), c.altura);
    // Closing the window and processing deferred deletions makes the next abre_tag build a new
    // window that reads the new file, instead of returning the one already open.
    windows::close("FrmCalibraTag");
    processa_exclusoes();
  }
}

TEST_F(CalibraTagTest, RotacaoLoadsIntoTheHiddenBoxWhateverItHolds) {
  // 0 and 1 are the file's own values; 2 is the box's third state, kept and saved back;
  // anything else a hand-edited file may hold loads unticked instead of ending the program.
  struct Caso {
    const char* linha;  // the rotacao line, or none
    Qt::CheckState estado;
    int rotacao;
    const char* gravado;
  } casos[] = {
      {nullptr, Qt::Unchecked, 0, "0"},             // missing: read as "0"
      {"rotacao=0", Qt::Unchecked, 0, "0"},         // unticked
      {"rotacao=1", Qt::Checked, 1, "1"},           // ticked: the second tag layout
      {"rotacao=2", Qt::PartiallyChecked, 2, "2"},  // the third state, kept as it is
      {"rotacao= 1 ", Qt::Checked, 1, "1"},         // blanks around the value do not count
      {"rotacao=3", Qt::Unchecked, 0, "0"},         // from here on: hand-edited values
      {"rotacao=-1", Qt::Unchecked, 0, "0"},        // negative
      {"rotacao=sim", Qt::Unchecked, 0, "0"},       // not a number
      {"rotacao=", Qt::Unchecked, 0, "0"},          // present but blank
      {"rotacao=99999", Qt::Unchecked, 0, "0"},     // beyond a 16-bit whole number
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linha ? c.linha : "(no rotacao)");
    // The margin line keeps the section present, so only the rotacao line differs from one case to
    // the next.
    QByteArray bytes = "[MargemSuperiorTag]\r\nmsTag=10\r\n";
    if (c.linha) bytes += QByteArray(c.linha) + "\r\n";
    escreve_ini(bytes);
    FrmCalibraTag* w = abre_tag();
    EXPECT_EQ(w->chkrotacao()->checkState(), c.estado);
    EXPECT_EQ(w->rotacao(), c.rotacao);
    clica(w, "cmd_gravar");
    // The CRLF on both sides makes the check match the whole line; for example, "rotacao= 1 " must
    // come back as exactly "rotacao=1".
    EXPECT_TRUE(ini().contains(QByteArray("\r\nrotacao=") + c.gravado + "\r\n"))
        << ini().toStdString();
  }
}

TEST_F(CalibraTagTest, MarginBoxesTakeDecimalsAndTheHeightBoxAnything) {
  FrmCalibraTag* w = abre_tag();
  for (const char* nome : kCaixas) {
    SCOPED_TRACE(nome);
    auto* c = controle<QLineEdit>(w, nome);
    // Traced: "a" is refused, "." becomes ",", and "-" is kept even at the end, giving "12,50-";
    // there is no length limit.
    digita(c, "1a2.50-");
    EXPECT_EQ(c->text(), "12,50-") << "no length limit, letters refused";
    EXPECT_TRUE(c->alignment() & Qt::AlignRight);
  }
  // The height box has no key rule, so the letter stays.
  digita(w->Text1(), "8000a");
  EXPECT_EQ(w->Text1()->text(), "8000a");
}

TEST_F(CalibraTagTest, ReopeningWhileOpenKeepsWhatWasTyped) {
  FrmCalibraTag* w = abre_tag();
  digita(w->txtmargem1Coluna(), "6");
  // The second open returns the same window, so the digit typed into it is still there.
  EXPECT_EQ(abre_tag(), w);
  EXPECT_EQ(w->txtmargem1Coluna()->text(), "6");
  // Exit closes without saving, so the next open shows a blank box and no file has been written.
  clica(w, "cmd_exit");
  EXPECT_EQ(abre_tag()->txtmargem1Coluna()->text(), "");
  EXPECT_TRUE(ini().isEmpty());
}

TEST_F(CalibraTagTest, TheTestPrintButtonCallsTheInstalledTestPrint) {
  escreve_ini("[MargemSuperiorTag]\r\nrotacao=2\r\n");
  int chamadas = 0;
  // The installed routine receives the window, which already holds rotacao 2 from the file; the
  // exception it throws must be caught inside the click, because the window is still open
  // afterwards.
  FrmCalibraTag::setImpressaoTeste([&](FrmCalibraTag& w) {
    ++chamadas;
    EXPECT_EQ(w.rotacao(), 2);
    throw std::runtime_error("stays inside the click");
  });
  FrmCalibraTag* w = abre_tag();
  clica(w, "cmd_teste");
  // With an empty routine installed, the click does nothing, so the count stays at 1.
  FrmCalibraTag::setImpressaoTeste({});
  clica(w, "cmd_teste");
  EXPECT_EQ(chamadas, 1);
  EXPECT_TRUE(windows::isOpen("FrmCalibraTag"));
}

// The drawing in pixels: the window's twips over 15.
TEST_F(CalibraTagTest, DrawsTwoTagsWithTheirDimensionLines) {
  FrmCalibraTag* w = abre_tag();
  const QImage imagem = w->grab().toImage();
  // At 15 twips per pixel, 576 by 486 pixels is 8640 by 7290 twips.
  ASSERT_EQ(imagem.size(), QSize(576, 486));
  // Dark means a gray level below 100, and white means exactly 255 in every channel, so any ink in
  // a picture area makes that check fail.
  auto escuro = [&](int x, int y) { return qGray(imagem.pixel(x, y)) < 100; };
  auto branco = [&](int x, int y) { return imagem.pixel(x, y) == qRgb(255, 255, 255); };

  struct Ponto {
    const char* oque;
    int x, y;
  } linhas[] = {
      {"left edge of the first tag", 40, 150},
      {"edge between the tags", 288, 150},
      {"right edge of the second tag", 536, 150},
      {"top margin line", 72, 52},
      {"pictogram top margin line, below the text block", 256, 155},
      {"first column line", 100, 208},
      {"second column line", 280, 232},
      {"second column line, past the first tag", 400, 232},
  };
  for (const Ponto& p : linhas) EXPECT_TRUE(escuro(p.x, p.y)) << p.oque;

  struct Area {
    const char* nome;
    int x, y;
  } areas[] = {{"Picture1", 156, 100},
               {"Picture3", 404, 100},
               {"Picture2", 216, 212},
               {"Picture4", 464, 212}};
  // Each picture area must be left unpainted and must also exist as a named child widget.
  for (const Area& a : areas) {
    EXPECT_TRUE(branco(a.x, a.y)) << a.nome;
    EXPECT_TRUE(controle<QWidget>(w, a.nome) != nullptr);
  }
  EXPECT_FALSE(escuro(150, 160)) << "nothing drawn between the lines";

  // The top and bottom edges are dashed: both ink and gaps along them.
  for (int y : {40, 264}) {
    int tinta = 0;
    // This scans 495 pixels between the side edges; a solid line would mark nearly all of them
    // dark and a missing one none, so a count between 100 and 400 shows a dashed edge.
    for (int x = 41; x < 536; ++x) tinta += escuro(x, y) ? 1 : 0;
    EXPECT_GT(tinta, 100) << "edge at " << y;
    EXPECT_LT(tinta, 400) << "edge at " << y;
  }
  // An arrow head at the top of the top margin line leans off the line.
  bool ponta = false;
  // Columns 70 and 74 lie two pixels on either side of the line at x 72, and rows 41 to 46 sit
  // just below the top edge at 40.
  for (int y = 41; y <= 46; ++y) ponta = ponta || escuro(74, y) || escuro(70, y);
  EXPECT_TRUE(ponta);

  const std::pair<const char*, const char*> legendas[] = {
      {"lblcotaMargemSuperior", "Margem superior"},
      {"lblcotaMargemPictograma", "Margem superior do pictograma"},
      {"lblcotaColuna1", "M.E. 1º Coluna"},
      {"lblcotaColuna2", "M.E. 2º Coluna"}};
  // Each dimension label must match exactly, including the ordinal sign, which is why the text is
  // decoded as UTF-8.
  for (const auto& [nome, texto] : legendas)
    EXPECT_EQ(controle<QLabel>(w, nome)->text(), QString::fromUtf8(texto));
}

}  // namespace
