// The box-front, hidden/accessory and carton calibration windows: what they show from the
// settings file, what they save, and how their boxes take keys.

#include "settings_ui/frm_margens_cx_zpl45.h"
#include "settings_ui/frm_margens_oculta_zpl2.h"
#include "settings_ui/frm_margens_pack_zpl.h"
#include "settings_ui/janelas_configuracao.h"

#include "janela_fixture.h"

#include "labels/module1.h"
#include "platform/forms.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// One window of the family: its keys in saving order and what a blank box stands for.
struct Janela {
  // The name the window opens under through the registry.
  QString nome;
  QString titulo;
  // Expected title of the group box named Frame1.
  QString moldura;
  QStringList caixas;           // column boxes, then the top box
  QStringList chaves;           // their keys in section MargemOcultaZebra
  QStringList padroes;          // the standards: captions of Label2/Label3, then "3"
  QStringList doArquivoPadrao;  // what the default settings file shows
};

// Built once on first call and shared by every test. The loops open the windows in this order, and
// the test-print test's expected call list (cx, oculta, pack) depends on it.
const std::vector<Janela>& janelas() {
  static const std::vector<Janela> todas = {
      {"FrmMargensCxZPL45",
       "Calibrar Margens - Etiqueta Frente de Caixa - ZPL",
       "Etiqueta 45X40X2",
       {"txtmargem1", "txtmargem2", "txtmargemsuperior"},
       {"Mx4045_1", "Mx4045_2", "Mx4045"},
       {"0", "40", "3"},
       {"0", "40", "2,2"}},
      {"FrmMargensOcultaZPL2",
       "Calibrar Margens - Etiqueta Oculta - ZPL - 2 Colunas",
       "Etiqueta 40x20x2 ",
       {"txtmargem1", "txtmargem2", "txtmargemsuperior"},
       {"Margem_oculta1", "Margem_oculta11", "Margem_oculta2"},
       {"3", "45", "3"},
       {"0", "40", "2,2"}},
      {"FrmMargensPackZPL",
       "Calibrar Margens - Etiqueta Corrugada - ZPL",
       "Etiqueta 100x140x1",
       {"txtmargem1", "txtmargemsuperior"},
       {"PackX", "PackY"},
       {"3", "3"},
       {"2,2", "2,1"}},
  };
  return todas;
}

// Builds the exact bytes of a settings file holding only the MargemOcultaZebra section, with CRLF
// line ends and keys in saving order; valores needs at least as many entries as j.chaves. For the
// carton window with its standards it gives "[MargemOcultaZebra]\r\nPackX=3\r\nPackY=3\r\n", which
// tests compare with ini() byte for byte.
QByteArray secao(const Janela& j, const QStringList& valores) {
  QByteArray bytes = "[MargemOcultaZebra]\r\n";
  for (int i = 0; i < j.chaves.size(); ++i)
    bytes += j.chaves[i].toLatin1() + '=' + valores[i].toLatin1() + "\r\n";
  return bytes;
}

class JanelasMargensTest : public JanelaTest {
 protected:
  // Returns the window's box texts in the same order as j.chaves, ready to compare with j.padroes
  // or j.doArquivoPadrao.
  QStringList textos(QWidget* janela, const Janela& j) {
    QStringList t;
    for (const QString& nome : j.caixas) {
      auto* c = controle<QLineEdit>(janela, nome);
      // A missing box has already failed the test through controle; "?" makes the comparison fail
      // too instead of dereferencing null.
      t << (c ? c->text() : QString("?"));
    }
    return t;
  }
};

TEST_F(JanelasMargensTest, CaptionsAndFrames) {
  for (const Janela& j : janelas()) {
    SCOPED_TRACE(j.nome.toStdString());
    QWidget* w = abre_janela(j.nome);
    EXPECT_EQ(w->windowTitle(), j.titulo);
    EXPECT_EQ(controle<QGroupBox>(w, "Frame1")->title(), j.moldura);
    EXPECT_EQ(controle<QLabel>(w, "Label1")->text(), "Margem Padrão");
    EXPECT_EQ(controle<QLabel>(w, "Label5")->text(), "Novo Valor");
  }
}

TEST_F(JanelasMargensTest, LoadsTheStandardsOrTheFileValues) {
  struct Caso {
    const char* situacao;
    bool comArquivo;
    bool arquivoPadrao;  // the file start-up writes
    bool chavesEmBranco;
  } casos[] = {
      {"no settings file: the standards", false, false, false},
      {"default settings file: its values, not the standards", true, true, false},
      {"keys present but blank: the standards, as if missing", true, false, true},
      {"file without the section: the standards", true, false, false},
  };
  for (const Caso& c : casos) {
    for (const Janela& j : janelas()) {
      SCOPED_TRACE(std::string(c.situacao) + " / " + j.nome.toStdString());
      // Removes the file left by the previous case or window, so each run starts from nothing.
      QFile::remove(pasta.file("Bravona.ini"));
      // The flags are checked in this order, so a case sets only the flag it needs; a case with
      // all three false leaves no file at all.
      if (c.arquivoPadrao) {
        gera_ini_base();
      } else if (c.chavesEmBranco) {
        // Every key of the window with an empty value, such as "Mx4045_1=".
        escreve_ini(secao(j, QStringList(j.chaves.size(), QString())));
      } else if (c.comArquivo) {
        // A file whose only section is unrelated, so the window's keys are absent.
        escreve_ini("[Config]\r\narquivo=123\r\n");
      }
      QWidget* w = abre_janela(j.nome);
      // Only the file that start-up writes gives values that differ from the standards; blank keys
      // and missing keys both fall back to j.padroes.
      EXPECT_EQ(textos(w, j), c.arquivoPadrao ? j.doArquivoPadrao : j.padroes);
      // Closing and deleting makes the next open build a new window that reads the file again; an
      // open window would only be brought forward with its old texts.
      windows::close(j.nome);
      processa_exclusoes();
    }
  }
}

TEST_F(JanelasMargensTest, ValuesOtherThanTheStandardShowUnchanged) {
  for (const Janela& j : janelas()) {
    SCOPED_TRACE(j.nome.toStdString());
    // mid keeps one value per key, so the carton window gets "-1,5" and "38,25". Every value
    // differs from the standards and includes a negative number and a decimal comma.
    const QStringList valores = QStringList{"-1,5", "38,25", "12"}.mid(0, j.chaves.size());
    escreve_ini(secao(j, valores));
    EXPECT_EQ(textos(abre_janela(j.nome), j), valores);
  }
}

TEST_F(JanelasMargensTest, SavingWithoutASettingsFileCreatesItWithTheStandards) {
  for (const Janela& j : janelas()) {
    SCOPED_TRACE(j.nome.toStdString());
    QFile::remove(pasta.file("Bravona.ini"));
    QWidget* w = abre_janela(j.nome);
    // The click both saves and closes the window; clica then runs deferred deletion so isOpen
    // reports false.
    clica(w, "cmd_gravar");
    // With no file, the save writes just the section with each key at its standard, such as
    // Mx4045_1=0, Mx4045_2=40 and Mx4045=3 for the box-front window.
    EXPECT_EQ(ini(), secao(j, j.padroes));
    EXPECT_FALSE(windows::isOpen(j.nome)) << "the save closes the window";
    EXPECT_TRUE(mensagens.messages().empty());
  }
}

TEST_F(JanelasMargensTest, BlankBoxesSaveTheirStandard) {
  for (const Janela& j : janelas()) {
    SCOPED_TRACE(j.nome.toStdString());
    // Starts from values that differ from the standards, so the saved file shows whether the
    // blanks were replaced.
    escreve_ini(secao(j, QStringList{"1", "2", "4"}.mid(0, j.chaves.size())));
    QWidget* w = abre_janela(j.nome);
    QList<QLineEdit*> caixas;
    for (const QString& nome : j.caixas) {
      caixas << controle<QLineEdit>(w, nome);
      // Two spaces rather than empty text, so whitespace-only boxes must count as blank.
      caixas.back()->setText("  ");
    }
    // Clicked directly rather than through clica, so the boxes can still be read before deferred
    // deletion removes the window.
    controle<QPushButton>(w, "cmd_gravar")->click();
    // A column box stays blank while its standard is saved; the top box shows "3".
    for (int i = 0; i + 1 < caixas.size(); ++i) EXPECT_EQ(caixas[i]->text(), "  ");
    EXPECT_EQ(caixas.back()->text(), "3");
    processa_exclusoes();
    EXPECT_EQ(ini(), secao(j, j.padroes));
  }
}

TEST_F(JanelasMargensTest, TheStandardIsTheCaptionOfItsLabel) {
  // The box-front window's column standards are the captions "0" and "40"; another caption
  // is another standard.
  auto* w = abre<FrmMargensCxZPL45>("FrmMargensCxZPL45");
  // The captions are read when saving, so changing them changes what a cleared column box saves;
  // the top box still falls back to "3".
  controle<QLabel>(w, "Label2")->setText("1,5");
  controle<QLabel>(w, "Label3")->setText("41");
  w->txtmargem1()->clear();
  w->txtmargem2()->clear();
  clica(w, "cmd_gravar");
  EXPECT_EQ(ini(), "[MargemOcultaZebra]\r\nMx4045_1=1,5\r\nMx4045_2=41\r\nMx4045=3\r\n");
}

TEST_F(JanelasMargensTest, TypedValuesAreSavedAsTypedAndReadBackOnReopening) {
  gera_ini_base();
  const QByteArray antes = ini();
  auto* w = abre<FrmMargensOcultaZPL2>("FrmMargensOcultaZPL2");
  // digita goes through the box's key rules: "2.75" is stored as "2,75" and the letter in "43a" is
  // refused, which is why the file gets 43.
  digita(w->txtmargem1(), "2.75");
  digita(w->txtmargem2(), "43a");
  digita(w->txtmargemsuperior(), "-");  // not a number; saved unchanged all the same
  clica(w, "cmd_gravar");
  // Starts from the gera_ini_base file and swaps only the three keys, so the test also checks that
  // every other line and the order of lines stay as they were.
  QByteArray depois = antes;
  depois.replace("Margem_oculta1=0\r\n", "Margem_oculta1=2,75\r\n");
  depois.replace("Margem_oculta11=40\r\n", "Margem_oculta11=43\r\n");
  depois.replace("Margem_oculta2=2,2\r\n", "Margem_oculta2=-\r\n");
  EXPECT_EQ(ini(), depois);

  // The save closed the window, so this opens a fresh one that reads the values back from the
  // file.
  w = abre<FrmMargensOcultaZPL2>("FrmMargensOcultaZPL2");
  EXPECT_EQ(w->txtmargem1()->text(), "2,75");
  EXPECT_EQ(w->txtmargem2()->text(), "43");
  EXPECT_EQ(w->txtmargemsuperior()->text(), "-");
}

TEST_F(JanelasMargensTest, ColumnBoxesTakeFourCharactersAndTopBoxesAny) {
  for (const Janela& j : janelas()) {
    SCOPED_TRACE(j.nome.toStdString());
    QWidget* w = abre_janela(j.nome);
    for (const QString& nome : j.caixas) {
      SCOPED_TRACE(nome.toStdString());
      auto* c = controle<QLineEdit>(w, nome);
      // The dot becomes a comma as it is typed. A column box stops at four characters ("12,3"),
      // while the top box keeps all six ("12,345").
      digita(c, "12.345");
      EXPECT_EQ(c->text(), nome == "txtmargemsuperior" ? "12,345" : "12,3");
      EXPECT_TRUE(c->alignment() & Qt::AlignRight);
    }
  }
}

TEST_F(JanelasMargensTest, ReopeningWhileOpenKeepsTheTypedValuesAndAfterSairShowsTheSavedOnes) {
  for (const Janela& j : janelas()) {
    SCOPED_TRACE(j.nome.toStdString());
    QFile::remove(pasta.file("Bravona.ini"));
    QWidget* w = abre_janela(j.nome);
    // Typed but not saved, so only the live window holds "7".
    digita(controle<QLineEdit>(w, "txtmargem1"), "7");
    EXPECT_EQ(abre_janela(j.nome), w) << "the open window is brought forward, not loaded again";
    EXPECT_EQ(controle<QLineEdit>(w, "txtmargem1")->text(), "7");
    clica(w, "cmd_exit");
    EXPECT_FALSE(windows::isOpen(j.nome));
    // After Sair the window is rebuilt with no settings file, so the first column box shows its
    // standard again, such as "0" for the box-front window.
    EXPECT_EQ(controle<QLineEdit>(abre_janela(j.nome), "txtmargem1")->text(), j.padroes[0]);
    EXPECT_TRUE(ini().isEmpty()) << "Sair saves nothing";
  }
}

TEST_F(JanelasMargensTest, TheTestPrintButtonCallsTheInstalledTestPrint) {
  std::vector<QString> chamadas;
  // Each window class keeps one installed test print. These record which window ran and one of its
  // box texts; with no file, those are the standards 40, 45 and 3.
  FrmMargensCxZPL45::setImpressaoTeste(
      [&](FrmMargensCxZPL45& w) { chamadas.push_back("cx " + w.txtmargem2()->text()); });
  FrmMargensOcultaZPL2::setImpressaoTeste(
      [&](FrmMargensOcultaZPL2& w) { chamadas.push_back("oculta " + w.txtmargem2()->text()); });
  FrmMargensPackZPL::setImpressaoTeste([&](FrmMargensPackZPL& w) {
    chamadas.push_back("pack " + w.txtmargem1()->text());
    // Checks that an exception from the installed print stays inside the click; the isOpen checks
    // below confirm the window stays open.
    throw std::runtime_error("a failing test print stays inside its click");
  });
  // clica presses each window's test button in janelas() order, which gives the order of chamadas.
  for (const Janela& j : janelas()) clica(abre_janela(j.nome), "cmd_teste");
  EXPECT_EQ(chamadas, (std::vector<QString>{"cx 40", "oculta 45", "pack 3"}));
  for (const Janela& j : janelas()) EXPECT_TRUE(windows::isOpen(j.nome));

  // Without one the button does nothing.
  FrmMargensCxZPL45::setImpressaoTeste({});
  FrmMargensOcultaZPL2::setImpressaoTeste({});
  FrmMargensPackZPL::setImpressaoTeste({});
  // With empty functions installed, the clicks reach no test print, so the count stays at 3 and
  // nothing is written to the settings file.
  for (const Janela& j : janelas()) clica(abre_janela(j.nome), "cmd_teste");
  EXPECT_EQ(chamadas.size(), 3u);
  EXPECT_TRUE(ini().isEmpty());
}

TEST_F(JanelasMargensTest, TheTestPrintSeesTheBoxesInTheOrderItChecksThem) {
  auto* w = abre<FrmMargensPackZPL>("FrmMargensPackZPL");
  // The carton window has no second column box, so txtmargem2 is null and caixas_margem lists only
  // the first column box and the top box.
  EXPECT_EQ(w->txtmargem2(), nullptr);
  EXPECT_EQ(w->caixas_margem(), (QList<QLineEdit*>{w->txtmargem1(), w->txtmargemsuperior()}));
  auto* cx = abre<FrmMargensCxZPL45>("FrmMargensCxZPL45");
  // For the box-front window the order is the column boxes, then the top box, matching the caixas
  // order in janelas().
  EXPECT_EQ(cx->caixas_margem(),
            (QList<QLineEdit*>{cx->txtmargem1(), cx->txtmargem2(), cx->txtmargemsuperior()}));
}

}  // namespace
