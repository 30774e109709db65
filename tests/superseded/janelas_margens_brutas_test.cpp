// The five raw margin windows, opened through the window registry as a caller opens them and
// worked with key presses: what they load, what their boxes take, what they save, and the
// bytes of their sample jobs in the spool file and at the port.

#include "superseded/frm_margens_brutas.h"

#include "saida_bruta_fixture.h"

#include "platform/forms.h"
#include "tests/support/sem_espaco.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Describes one raw margin window as the tests expect it. The lists run in parallel: caixas[i] is
// stored under chaves[i], shows carga[i] with no settings file and saves gravado[i] when blank.
// rotulos has one entry per column and none for the top, and each label is checked against gravado
// at the same index.
struct Janela {
  QString nome;
  QString titulo;
  QString moldura;
  QStringList caixas;   // column boxes, then the top box
  QStringList chaves;   // their keys in section MargemOcultaZebra
  QStringList rotulos;  // the labels showing the column standards
  QStringList carga;    // what the boxes show with no settings file
  QStringList gravado;  // what a save of blank boxes writes
};

// Builds indexed control names: matriz("Label2", 3) gives Label2(0), Label2(1) and Label2(2). For
// n of 0 the list is empty.
QStringList matriz(const QString& base, int n) {
  QStringList l;
  for (int k = 0; k < n; ++k) l << QStringLiteral("%1(%2)").arg(base).arg(k);
  return l;
}

// Any n other than 7 picks the eight-column window's name. Column k's key is "Margem_oculta_zpl_7"
// followed by k+1 whatever n is, so both windows read and write the same first seven keys; only
// the top key carries n. Standards step by 120 from 40: column k=2 loads 40+240=280, and an eighth
// column loads 880.
Janela oculta10x30(int n) {
  Janela j{n == 7 ? kFrmMargensOculta7ZPL : kFrmMargensOculta8ZPL,
           "Calibrar Margens - Etiqueta Oculta - ZPL",
           QStringLiteral("Etiqueta 10x30x%1").arg(n),
           matriz("txtmargem1", n) << "txtmargemsuperior",
           {},
           matriz("Label2", n),
           {},
           {}};
  for (int k = 0; k < n; ++k) {
    j.chaves << QStringLiteral("Margem_oculta_zpl_7%1").arg(k + 1);
    j.carga << QString::number(40 + 120 * k);
  }
  j.chaves << QStringLiteral("Margem_oculta_zpl_%1_superior").arg(n);
  j.carga << "70";
  // For these windows a save of blank boxes writes what the load shows. The box-front window
  // differs: its top loads as 3 but a blank top saves as 10.
  j.gravado = j.carga;
  return j;
}

// Built once, on the first call, as a function-local static. Every test walks this list in this
// order. The PPLA window is the only one without a top box.
const std::vector<Janela>& janelas() {
  static const std::vector<Janela> todas = {
      {kFrmMargensCxZPL,
       "Calibrar Margens - Etiqueta Frente de Caixa - ZPL",
       "Etiqueta 40x45x2",
       {"txtmargem1", "txtmargem2", "txtmargemsuperior"},
       {"Margem_frente_zpl_1", "Margem_frente_zpl_2", "Margem_frente_zpl_2_superior"},
       {"Label2", "Label3"},
       {"25", "340", "3"},
       {"25", "340", "10"}},
      {kFrmMargensOcultaZPL,
       "Calibrar Margens - Etiqueta Oculta - ZPL",
       "Etiqueta 30x10x3",
       {"txtmargem1", "txtmargem2", "txtmargem3", "txtmargemsuperior"},
       {"Margem_oculta_zpl_1", "Margem_oculta_zpl_2", "Margem_oculta_zpl_3",
        "Margem_oculta_zpl_3_superior"},
       {"Label2", "Label3", "Label4"},
       {"55", "305", "570", "30"},
       {"55", "305", "570", "30"}},
      {kFrmMargensOcultaPPLa,
       "Calibrar Margens - Etiqueta Oculta - PPLA",
       "Etiqueta 30x10x3",
       {"txtmargem1", "txtmargem2", "txtmargem3"},
       {"Margem_oculta_ppla_1", "Margem_oculta_ppla_2", "Margem_oculta_ppla_3"},
       {"Label2", "Label3", "Label4"},
       {"22", "150", "275"},
       {"22", "150", "275"}},
      oculta10x30(7),
      oculta10x30(8),
  };
  return todas;
}

// Finds a window's expectations by its registry name. An unknown name throws, so a wrong name
// fails the test instead of yielding a reference to nothing.
const Janela& janela(const QString& nome) {
  for (const Janela& j : janelas()) {
    if (j.nome == nome) return j;
  }
  throw std::logic_error("no such window");
}

// Renders the section the way the settings file holds it: the header, then key=value lines ending
// in CRLF, in chaves order. valores needs at least as many entries as chaves. For the box-front
// window and {"25","340","10"} the first key line is "Margem_frente_zpl_1=25". The same bytes
// serve to write input files and to compare saved ones.
QByteArray secao(const Janela& j, const QStringList& valores) {
  QByteArray bytes = "[MargemOcultaZebra]\r\n";
  for (int i = 0; i < j.chaves.size(); ++i)
    bytes += j.chaves[i].toLatin1() + '=' + valores[i].toLatin1() + "\r\n";
  return bytes;
}

class JanelasMargensBrutasTest : public SaidaBrutaTest {
 protected:
  // The registry is emptied before registering, so no window from an earlier test stays open. The
  // windows are registered against principal, whose product code the sample tests set.
  void SetUp() override {
    SaidaBrutaTest::SetUp();
    windows::reset();
    registra_janelas_margens_brutas(principal);
  }
  // Pending deferred deletions run before the base fixture's teardown, so a window closed by the
  // reset is destroyed while the fixture's state still exists.
  void TearDown() override {
    windows::reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SaidaBrutaTest::TearDown();
  }

  // Opens a window as a caller does and waits until it has the focus.
  QWidget* abre(const QString& nome) {
    // A null window is reported but still returned. The wait for activation matters because the
    // focus checks and the typed keys all go to QApplication::focusWidget.
    QWidget* w = windows::show(nome);
    EXPECT_NE(w, nullptr);
    if (w) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }
    return w;
  }
  template <class T>
  T* controle(QWidget* w, const QString& nome) {
    T* c = w ? w->findChild<T*>(nome) : nullptr;
    EXPECT_NE(c, nullptr) << "no control " << nome.toStdString();
    return c;
  }
  QStringList textos(QWidget* w, const Janela& j) {
    // Reads the boxes in caixas order, column boxes first and then the top. A missing box reads as
    // "?", so the list comparison fails without dereferencing null.
    QStringList t;
    for (const QString& nome : j.caixas) {
      auto* c = controle<QLineEdit>(w, nome);
      t << (c ? c->text() : QString("?"));
    }
    return t;
  }
  // Keys typed where the focus is, as an operator types them.
  static void digita(const QString& teclas) {
    // Each character goes to whichever widget holds the focus when it is sent. An empty string
    // sends nothing.
    for (QChar c : teclas) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
  }
  static void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
  // Moves the focus with Tab to the box of that name and types over its selected text.
  void digita_em(QWidget* w, const QString& caixa, const QString& teclas) {
    auto* alvo = controle<QLineEdit>(w, caixa);
    // Twelve Tabs are enough to reach any box these windows have. If the box is never reached, the
    // ASSERT ends only this helper, and the test continues with its own checks.
    for (int i = 0; i < 12 && QApplication::focusWidget() != alvo; ++i) tab();
    ASSERT_EQ(QApplication::focusWidget(), alvo);
    if (alvo->selectedText() != alvo->text()) alvo->selectAll();  // a blank-padded value
    // Delete clears the selected text, so the keys replace the whole value. Typing "" leaves the
    // box empty, and that is how the tests blank a box.
    QTest::keyClick(alvo, Qt::Key_Delete);
    digita(teclas);
  }
  void clica(QWidget* w, const QString& botao) {
    // The click runs the button's handler at once. Flushing deferred deletions lets a window that
    // closed itself be gone before the test asks the registry whether it is open.
    if (auto* b = controle<QPushButton>(w, botao)) b->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

// Checks each window's fixed texts. The column-standard labels must show the saved standards, so
// the box-front window's labels read 25 and 340.
TEST_F(JanelasMargensBrutasTest, CaptionsFramesAndStandards) {
  for (const Janela& j : janelas()) {
    SCOPED_TRACE(j.nome.toStdString());
    QWidget* w = abre(j.nome);
    EXPECT_EQ(w->windowTitle(), j.titulo);
    EXPECT_EQ(controle<QGroupBox>(w, "Frame1")->title(), j.moldura);
    EXPECT_EQ(controle<QLabel>(w, "Label1")->text(), "Margem Padrão");
    EXPECT_EQ(controle<QLabel>(w, "Label5")->text(), "Novo Valor");
    for (int k = 0; k < j.rotulos.size(); ++k)
      EXPECT_EQ(controle<QLabel>(w, j.rotulos[k])->text(), j.gravado[k]);
    EXPECT_EQ(controle<QPushButton>(w, "cmd_gravar")->text(), "&Gravar Margens");
    EXPECT_EQ(controle<QPushButton>(w, "cmd_teste")->text(), "&Impressão de Teste");
    EXPECT_EQ(controle<QPushButton>(w, "cmd_exit")->text(), "&Sair");
    EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(w, j.caixas[0]))
        << "the window opens with the focus in the first column";
    windows::close(j.nome);
  }
}

// Loads each window three ways. With no file, each box shows carga. With every key present but
// holding two blanks, the boxes still show carga, because a blank value takes its standard. With
// 11, 22, 33 and so on in the file, the boxes show those values in key order.
TEST_F(JanelasMargensBrutasTest, LoadsTheStandardsOrTheFileValues) {
  for (const Janela& j : janelas()) {
    SCOPED_TRACE(j.nome.toStdString());
    QFile::remove(pasta.file("Bravona.ini"));
    EXPECT_EQ(textos(abre(j.nome), j), j.carga) << "no settings file";
    windows::close(j.nome);

    // The list holds one value of two blanks per key.
    pasta.writeBytes("Bravona.ini", secao(j, QStringList(j.chaves.size(), "  ")));
    EXPECT_EQ(textos(abre(j.nome), j), j.carga) << "blank keys";
    windows::close(j.nome);

    QStringList valores;
    for (int i = 0; i < j.chaves.size(); ++i) valores << QString::number(11 * (i + 1));
    pasta.writeBytes("Bravona.ini", secao(j, valores));
    EXPECT_EQ(textos(abre(j.nome), j), valores);
    windows::close(j.nome);
  }
}

// With no file, a save writes exactly the loaded values, with no message, and closes the window.
// For the box-front top this is 3, not the 10 that a blank top saves.
TEST_F(JanelasMargensBrutasTest, SavingWithoutASettingsFileWritesTheStandardsSilently) {
  for (const Janela& j : janelas()) {
    SCOPED_TRACE(j.nome.toStdString());
    QFile::remove(pasta.file("Bravona.ini"));
    QWidget* w = abre(j.nome);
    clica(w, "cmd_gravar");
    EXPECT_EQ(ini(), secao(j, j.carga)) << "the values the boxes show";
    EXPECT_FALSE(windows::isOpen(j.nome)) << "the save closes the window";
    EXPECT_TRUE(mensagens.messages().empty());
  }
}

// A save that cannot be kept says so once, as the live windows' saves do, and leaves the file
// as it was.
TEST_F(JanelasMargensBrutasTest, ASaveOnAFullDiskSaysSoOnceAndKeepsTheFile) {
  // An unrelated section that a failed save must leave byte for byte.
  const QByteArray antes = "[Config]\r\narquivo=1\r\n";
  for (const Janela& j : janelas()) {
    SCOPED_TRACE(j.nome.toStdString());
    pasta.writeBytes("Bravona.ini", antes);
    mensagens.clear();
    QWidget* w = abre(j.nome);
    {
      // The SemEspaco object lives only around the click, so the later reads of the file happen
      // outside it.
      SemEspaco disco;
      clica(w, "cmd_gravar");
    }
    EXPECT_EQ(mensagens.texts(), QStringList{"Não foi possível gravar as configurações em " +
                                             pasta.file("Bravona.ini") + "."});
    EXPECT_EQ(ini(), antes);
    EXPECT_FALSE(windows::isOpen(j.nome));
  }
}

// Blank boxes save gravado, and typed boxes save their text. In the box-front window the blanked
// top saves 10 though it loaded 3. The PPLA window has no top, and its untouched third box keeps
// its loaded value, which equals gravado.
TEST_F(JanelasMargensBrutasTest, TypedValuesAreSavedAsTypedAndBlankBoxesAsTheirStandards) {
  for (const Janela& j : janelas()) {
    SCOPED_TRACE(j.nome.toStdString());
    QFile::remove(pasta.file("Bravona.ini"));
    QWidget* w = abre(j.nome);
    // The first column blanked, the second typed, the top (when there is one) blanked.
    digita_em(w, j.caixas[0], "");
    digita_em(w, j.caixas[1], "-12");
    // A window has a top box only when its list ends in txtmargemsuperior; the PPLA list ends in
    // txtmargem3.
    if (j.caixas.last() == "txtmargemsuperior") digita_em(w, "txtmargemsuperior", "");
    clica(w, "cmd_gravar");
    QStringList esperado = j.gravado;
    esperado[1] = "-12";
    EXPECT_EQ(ini(), secao(j, esperado));
  }
}

TEST_F(JanelasMargensBrutasTest, BoxesTakeOnlyTheirWindowsCharacters) {
  // Traced for the box-front column: '1' is kept, '.' becomes ',', '5' is kept, 'a' is dropped,
  // ',' is kept, 'x' is dropped, and '-' is refused because four characters are already there,
  // giving "1,5,". The top has no length limit, so it ends with "1,5,-". The PPLA "12345" stops at
  // four characters.
  struct Caso {
    QString nome;
    QString teclas;
    QString coluna;  // what a column box shows
    QString topo;    // what the top box shows
  } casos[] = {
      // Millimetre boxes: a decimal comma, "." typed becomes ","; four characters at most.
      {kFrmMargensCxZPL, "1.5a,x-", "1,5,", "1,5,-"},
      // Whole printer units: digits and "-" only.
      {kFrmMargensOcultaZPL, "1.5a,x-9 ", "15-9", "15-9"},
      {kFrmMargensOcultaPPLa, "12345", "1234", ""},
      {kFrmMargensOculta7ZPL, "7,7.7-", "777-", "777-"},
      {kFrmMargensOculta8ZPL, "a8b8", "88", "88"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome.toStdString());
    const Janela& j = janela(c.nome);
    QWidget* w = abre(c.nome);
    // A window opens with its first column focused and its text selected, so the first key
    // replaces the loaded value.
    digita(c.teclas);  // the first column has the focus, its text selected
    auto* coluna = controle<QLineEdit>(w, j.caixas[0]);
    EXPECT_EQ(coluna->text(), c.coluna);
    // The same characters committed by an input method go through the same rules.
    coluna->selectAll();
    QInputMethodEvent confirmado;
    confirmado.setCommitString(c.teclas);
    QApplication::sendEvent(coluna, &confirmado);
    EXPECT_EQ(coluna->text(), c.coluna) << "an input method's commit";
    if (j.caixas.last() == "txtmargemsuperior") {
      digita_em(w, "txtmargemsuperior", c.teclas);
      EXPECT_EQ(controle<QLineEdit>(w, "txtmargemsuperior")->text(), c.topo)
          << "the top box takes any length";
    }
    windows::close(c.nome);
  }
}

// Expected lines of a hidden-label ZPL sample: a fixed header, then one line per column built from
// the column margin, the top margin, the font text and the code, then the closing line. All
// arguments go in as given strings.
QStringList amostra_oculta(const QString& fonte, const QStringList& colunas, const QString& topo,
                           const QString& codigo) {
  QStringList l{"~SD", "^XA", "^LT0", "^PQ1,,1,Y", "^LH0,0", "^PR,"};
  for (const QString& m : colunas) l << "^FO" + m + "," + topo + fonte + "^FD" + codigo + "^FS";
  l << "^XZ";
  return l;
}

// Expected lines of the box-front sample: two columns of ten lines, each placed at offsets from
// its column margin m and the top t. With m=25 and t=10 the second line sits at 155,10. The two
// columns differ only in their margin and in one code text.
QStringList amostra_frente(int m1, int m2, int t) {
  QStringList l{"~SD", "^XA", "^LT0", "^LH0,0", "^PR,"};
  const auto n = [](int v) { return QString::number(v); };
  for (int col = 0; col < 2; ++col) {
    const int m = col == 0 ? m1 : m2;
    l << "^FO" + n(m) + "," + n(t) + "^A0N,100,80^FD267^FS"
      << "^FO" + n(m + 130) + "," + n(t) + "^A0N,35,20^FH\\^FDOURO^FS"
      << "^FO" + n(m + 130) + "," + n(t + 40) + "^A0N,35,20^FH\\^FD^FS"
      << "^FO" + n(m + 220) + "," + n(t + 30) + "^A0N,70,60^FD35^FS"
      << "^FO" + n(m + 55) + "," + n(t + 270) + "^A0N,60,40^FD   139,99^FS"
      << "^FO" + n(m) + "," + n(t + 100) + "^A0N,30,20^FDMARBETA 170000 FE FST SND^FS"
      << "^FO" + n(m) + "," + n(t + 130) + "^A0N,30,20^FDAL^FS"
      << "^FO" + n(m + 1) + "," + n(t + 160) + "^BY2^BCN,70,N,N,N,D^FD1000000115475^FS"
      << "^FO" + n(m + 70) + "," + n(t + 240) + "^A0N,30,30^FD" +
             (col == 0 ? "5016267001" : "501626700") + "^FS"
      << "^FO" + n(m + 245) + "," + n(t + 130) + "^A0N,30,20^FDF2^FS";
  }
  l << "^XZ";
  return l;
}

// Expected lines of the PPLA sample: control-character prefixed setup lines, one line per column
// with its margin text after a fixed prefix and the code appended, then the closing lines. Margins
// are passed already four wide, as in "0022".
QStringList amostra_ppla(const QStringList& colunas, const QString& codigo) {
  const QString stx(QChar(2));
  const QString soh(QChar(1));
  QStringList l{stx + "n", stx + "M0500", stx + "O0220", stx + "V0", stx + "f220",
                soh + "D", stx + "L",     "D11",         "A2"};
  for (const QString& c : colunas) l << "19110050015" + c + codigo;
  l << "Q0001"
    << "E";
  return l;
}

TEST_F(JanelasMargensBrutasTest, SamplePrintsWithTheStandardsReachThePort) {
  liga_porta();
  // With a blank code, every window's sample carries 50100779. The box-front window's batch line
  // ends in "\n\r\n" and the others' in "\r\n"; the expected bytes keep that difference.
  principal.codigo = "  ";  // no product chosen: the sample code
  const QStringList sete{"40", "160", "280", "400", "520", "640", "760"};
  struct Caso {
    QString nome;
    QStringList linhas;
    QByteArray lote;
  } casos[] = {
      {kFrmMargensCxZPL, amostra_frente(25, 340, 10), "type epltemp.prn > LPT1\n\r\n"},
      {kFrmMargensOcultaZPL, amostra_oculta("^A0N,55,45", {"55", "305", "570"}, "30", "50100779"),
       "type epltemp.prn > LPT1\r\n"},
      {kFrmMargensOcultaPPLa, amostra_ppla({"0022", "0150", "0275"}, "50100779"),
       "type epltemp.prn > LPT1\r\n"},
      {kFrmMargensOculta7ZPL, amostra_oculta("^A0B,55,45", sete, "70", "50100779"),
       "type epltemp.prn > LPT1\r\n"},
      {kFrmMargensOculta8ZPL,
       amostra_oculta("^A0B,55,45", QStringList(sete) << "880", "70", "50100779"),
       "type epltemp.prn > LPT1\r\n"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome.toStdString());
    // The old batch file is removed so that lote() reads the one this sample writes. The settings
    // bytes are kept to show that the print saved nothing.
    QFile::remove(pasta.file("IMPRIMIR.BAT"));
    const QByteArray antes = ini();
    QWidget* w = abre(c.nome);
    // Blank boxes print their standards and show them afterwards.
    const Janela& j = janela(c.nome);
    digita_em(w, j.caixas[0], "");
    if (j.caixas.last() == "txtmargemsuperior") digita_em(w, "txtmargemsuperior", "");
    clica(w, "cmd_teste");
    EXPECT_EQ(spool(), bytes(c.linhas));
    EXPECT_EQ(lote(), c.lote);
    // What reached the port must be exactly the spool file's bytes.
    EXPECT_EQ(recebido(), spool());
    EXPECT_EQ(textos(w, j), j.gravado) << "the standards show in the boxes";
    EXPECT_TRUE(windows::isOpen(c.nome)) << "the window stays open";
    clica(w, "cmd_exit");
    EXPECT_FALSE(windows::isOpen(c.nome));
    EXPECT_EQ(ini(), antes) << "a sample print saves nothing";
    EXPECT_TRUE(mensagens.messages().empty());
  }
}

TEST_F(JanelasMargensBrutasTest, TheSampleCarriesTheProductCodeShownAtLoad) {
  liga_porta();
  // The code is trimmed, so " 5016267 " gives 5016267. It is read when the window opens, which is
  // why the later change does not reach the sample.
  principal.codigo = " 5016267 ";
  QWidget* w = abre(kFrmMargensOcultaZPL);
  principal.codigo = "9999999";  // chosen after the window opened: not taken
  clica(w, "cmd_teste");
  EXPECT_EQ(recebido(), bytes(amostra_oculta("^A0N,55,45", {"55", "305", "570"}, "30", "5016267")));
}

TEST_F(JanelasMargensBrutasTest, DecimalMarginsAreRoundedToWholeDots) {
  liga_porta();
  // "25.6" becomes 25,6 and prints at 26. The top's 12,5 prints at 12, because a half goes to the
  // even dot. The box itself keeps the comma text.
  QWidget* w = abre(kFrmMargensCxZPL);
  digita("25.6");  // 25,6
  digita_em(w, "txtmargemsuperior", "12,5");
  clica(w, "cmd_teste");
  EXPECT_EQ(controle<QLineEdit>(w, "txtmargem1")->text(), "25,6") << "the box keeps its text";
  EXPECT_EQ(recebido(), bytes(amostra_frente(26, 340, 12))) << "halves to the even dot";

  // Keys are matched by name, not by their order in the file. -5 prints as "-0005", 149,5 rounds
  // to the even 150, and 0022 is taken as 22 and printed "0022".
  pasta.writeBytes("Bravona.ini",
                   "[MargemOcultaZebra]\r\nMargem_oculta_ppla_2=149,5\r\n"
                   "Margem_oculta_ppla_3=0022\r\nMargem_oculta_ppla_1=-5\r\n");
  liga_porta();
  clica(abre(kFrmMargensOcultaPPLa), "cmd_teste");
  EXPECT_EQ(recebido(), bytes(amostra_ppla({"-0005", "0150", "0022"}, "5016267")));
}

// "1-" is not a number, so the sample stops before any file is written. Columns are named by their
// 1-based position, so "txtmargem1(0)" is column 1, and a top box is named "Margem Superior". The
// focus goes back to the failing box.
TEST_F(JanelasMargensBrutasTest, AMarginThatIsNotANumberStopsTheSampleAndNamesItsBox) {
  struct Caso {
    QString nome;
    QString caixa;
    QString mensagem;
  } casos[] = {
      {kFrmMargensCxZPL, "txtmargem2", "O valor da coluna 2 não é um número. Nada foi impresso."},
      {kFrmMargensOcultaZPL, "txtmargemsuperior",
       "O valor da Margem Superior não é um número. Nada foi impresso."},
      {kFrmMargensOcultaPPLa, "txtmargem3",
       "O valor da coluna 3 não é um número. Nada foi impresso."},
      {kFrmMargensOculta7ZPL, "txtmargem1(0)",
       "O valor da coluna 1 não é um número. Nada foi impresso."},
      {kFrmMargensOculta8ZPL, "txtmargemsuperior",
       "O valor da Margem Superior não é um número. Nada foi impresso."},
  };
  const QString porta = liga_porta();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome.toStdString());
    mensagens.clear();
    QWidget* w = abre(c.nome);
    digita_em(w, c.caixa, "1-");
    clica(w, "cmd_teste");
    EXPECT_EQ(mensagens.texts(), QStringList{c.mensagem});
    EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(w, c.caixa));
    EXPECT_FALSE(QFile::exists(pasta.file("epltemp.prn")));
    EXPECT_FALSE(QFile::exists(pasta.file("IMPRIMIR.BAT")));
    EXPECT_FALSE(QFile::exists(porta));
    windows::close(c.nome);
  }
}

// Each column left of its neighbour, as that neighbour stands after correction, takes its own
// standard. Equal is allowed, and a value that is not a number also takes its standard. The
// corrected values are written back to the boxes before printing, so a later save stores them.
TEST_F(JanelasMargensBrutasTest, ColumnsOutOfOrderTakeTheirStandardsBeforeTheSample) {
  liga_porta();
  QWidget* w = abre(kFrmMargensOculta7ZPL);
  digita("40");
  digita_em(w, "txtmargem1(1)", "30");   // left of its neighbour: 160
  digita_em(w, "txtmargem1(2)", "35");   // then left of 160: 280
  digita_em(w, "txtmargem1(3)", "280");  // equal to its corrected neighbour: stays
  digita_em(w, "txtmargem1(4)", "-");    // not a number: its standard
  clica(w, "cmd_teste");
  const QStringList corrigido{"40", "160", "280", "280", "520", "640", "760"};
  EXPECT_EQ(recebido(), bytes(amostra_oculta("^A0B,55,45", corrigido, "70", "5016267")));
  EXPECT_EQ(textos(w, janela(kFrmMargensOculta7ZPL)), QStringList(corrigido) << "70");
  clica(w, "cmd_gravar");
  EXPECT_TRUE(ini().endsWith(secao(janela(kFrmMargensOculta7ZPL), QStringList(corrigido) << "70")))
      << "a later save writes the corrections";
}

// A box's text is saved as it stands, blanks included; a whole-number margin goes into the
// sample as typed, leading zeros and all, and only a sum with it is a number; the PPLA sample
// carries the product code as it stands, the ZPL samples trimmed.
TEST_F(JanelasMargensBrutasTest, MarginsAndTheSampleCodeAreWrittenAsTheyStand) {
  principal.codigo = " 5016267 ";
  struct Caso {
    QString nome;
    QStringList linhas;  // lines of the sample's first column
  } casos[] = {
      {kFrmMargensCxZPL, {"^FO0055,3^A0N,100,80^FD267^FS", "^FO185,3^A0N,35,20^FH\\^FDOURO^FS"}},
      {kFrmMargensOcultaZPL, {"^FO0055,30^A0N,55,45^FD5016267^FS"}},
      {kFrmMargensOcultaPPLa, {"191100500150055 5016267 "}},
      {kFrmMargensOculta7ZPL, {"^FO0055,70^A0B,55,45^FD5016267^FS"}},
      {kFrmMargensOculta8ZPL, {"^FO0055,70^A0B,55,45^FD5016267^FS"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome.toStdString());
    const Janela& j = janela(c.nome);
    // The quotes keep the second column's blanks when the settings file is read.
    pasta.writeBytes("Bravona.ini",
                     "[MargemOcultaZebra]\r\n" + j.chaves[1].toLatin1() + "=\" 99 \"\r\n");
    liga_porta();
    QWidget* w = abre(c.nome);
    EXPECT_EQ(controle<QLineEdit>(w, j.caixas[1])->text(), " 99 ");
    // "0055" replaces the first column's selected text and is saved with its zeros. In the
    // box-front sample the first line keeps "0055", while the second line holds the sum
    // 55+130=185.
    digita("0055");  // the first column has the focus
    clica(w, "cmd_gravar");
    EXPECT_TRUE(ini().contains("\r\n" + j.chaves[0].toLatin1() + "=0055\r\n"));
    EXPECT_TRUE(ini().contains("\r\n" + j.chaves[1].toLatin1() + "= 99 \r\n"));

    // The save closed the window, so it is opened again; the reloaded first column reads "0055"
    // from the file.
    clica(abre(c.nome), "cmd_teste");
    EXPECT_EQ(recebido(), spool());
    const QByteArray amostra = spool();
    for (const QString& linha : c.linhas) {
      // The leading CRLF anchors each expected line at the start of a line, so it cannot match the
      // tail of a longer one.
      EXPECT_TRUE(amostra.contains("\r\n" + bytes({linha}))) << linha.toStdString();
    }
    EXPECT_TRUE(mensagens.messages().empty()) << mensagens.texts().join(u'|').toStdString();
    windows::close(c.nome);
  }
}

TEST_F(JanelasMargensBrutasTest, TheTwinWindowsShareTheirFirstSevenColumns) {
  // The seven-column window saves 41 in column 1 and 71 in its top. The eight-column window shares
  // the first seven column keys but not the top key, so it shows 41 for column 1 and its own
  // standards for the rest: 880 for column 8 and 70 for the top.
  QWidget* sete = abre(kFrmMargensOculta7ZPL);
  digita("41");
  digita_em(sete, "txtmargemsuperior", "71");
  clica(sete, "cmd_gravar");
  QWidget* oito = abre(kFrmMargensOculta8ZPL);
  EXPECT_EQ(textos(oito, janela(kFrmMargensOculta8ZPL)),
            (QStringList{"41", "160", "280", "400", "520", "640", "760", "880", "70"}));
}

}  // namespace
