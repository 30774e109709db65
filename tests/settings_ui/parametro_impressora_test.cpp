// The printer-parameter window: its folders, the hidden printer settings it loads and saves,
// the main window's mirrors it sets, and its messages.

#include "settings_ui/espelhos_parametros.h"
#include "settings_ui/frm_parametro_impressora.h"

#include "janela_fixture.h"

#include "labels/module1.h"
#include "platform/files.h"
#include "platform/folder_picker.h"
#include "platform/forms.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

namespace {

// Answers the folder dialog with the paths a test queues ("" is a cancel).
class PastaRespondida : public FolderPicker {
 public:
  // Records the parent and title of every call, then hands out the queued answers front first.
  // Once the queue is empty it returns an empty string, which the window handles as a cancel.
  // Keeping one entry per call lets a test check that both buttons opened the dialog over the
  // window itself, each with its own title.
  QString pick(QWidget* parent, const QString& title) override {
    donos.push_back(parent);
    titulos.push_back(title);
    if (respostas.empty()) return QString();
    const QString r = respostas.front();
    respostas.pop_front();
    return r;
  }
  // Tests assign the whole queue at once. Each dialog opened by a click takes one answer, so the
  // answers must be queued in click order.
  std::deque<QString> respostas;
  std::vector<QWidget*> donos;
  QStringList titulos;
};

// The main window's mirrors, each setting kept in the order it came.
class EspelhosGravados : public EspelhosParametros {
 public:
  // Every override only appends its field name and value through anota. Tests can then check the
  // order of the settings as well as their values: after a save, lblporta sits at index 1, lblpath
  // at 3 and lbljava at 4.
  void set_lbllinguagem(const QString& v) override { anota("lbllinguagem", v); }
  void set_lblporta(const QString& v) override { anota("lblporta", v); }
  void set_LBLPORTAPARELELA(const QString& v) override { anota("LBLPORTAPARELELA", v); }
  void set_lblpath(const QString& v) override { anota("lblpath", v); }
  void set_lbljava(const QString& v) override { anota("lbljava", v); }
  void set_lbloculta(const QString& v) override { anota("lbloculta", v); }
  void set_frentecaixa(const QString& v) override { anota("frentecaixa", v); }
  void set_lblcompartilhamento(const QString& v) override { anota("lblcompartilhamento", v); }
  // Flattens definidos into "name=value" strings, so a whole save compares against one
  // QStringList. For example, the pair {"lbloculta", "2"} becomes "lbloculta=2".
  QStringList ordem() const {
    QStringList o;
    for (const auto& [nome, valor] : definidos) o << nome + '=' + valor;
    return o;
  }
  // Public so a test can clear it between saves in a loop and index single entries directly.
  std::vector<std::pair<QString, QString>> definidos;

 private:
  void anota(const char* nome, const QString& v) {
    definidos.emplace_back(QString::fromLatin1(nome), v);
  }
};

// The Java error reads "A pasta " followed by the folder and then this suffix. With a blank folder
// the middle is empty, which gives "A pasta , não foi localizado…".
const QString kSemJava = QStringLiteral(", não foi localizado o arquivo Java.exe");

class ParametroTest : public JanelaTest {
 protected:
  // The window reaches the picker and the mirrors through these global setters, so both are
  // installed before any window opens. Two real folders are created under the fixture's folder:
  // "pedidos", which stays empty, and "jre/bin", which holds a file named java. "java" is
  // therefore a folder with the runtime in it, and "pedidos" is a folder without it.
  void SetUp() override {
    JanelaTest::SetUp();
    setFolderPicker(&picker);
    setEspelhosParametros(&espelhos);
    pedidos = pasta.file("pedidos");
    java = pasta.file("jre/bin");
    QDir().mkpath(pedidos);
    QDir().mkpath(java);
    pasta.writeBytes("jre/bin/java", "#!/bin/sh\n");
  }
  // Unhooks both globals, in the reverse order of SetUp, before the base teardown. This way no
  // later code keeps pointers to picker or espelhos, which die with the fixture.
  void TearDown() override {
    setEspelhosParametros(nullptr);
    setFolderPicker(nullptr);
    JanelaTest::TearDown();
  }
  FrmParametroImpressora* abre_parametros() {
    // On a window that is already open this returns the same instance without rereading the
    // settings (see ShowingAgainWhileOpenKeepsThePicksAndSairForgetsThem).
    return abre<FrmParametroImpressora>("FrmParametroImpressora");
  }
  QString le(const char* chave) const {
    // Reads one key of the [Impressora] section from the settings file the window saves to.
    return le_ini(caminho_arquivo_ini(), "Impressora", QString::fromLatin1(chave), "(missing)");
  }
  bool marcada(QWidget* w, const char* opcao) {
    // These helpers find a named child control of the window through controle<T> and return its
    // current state.
    return controle<QRadioButton>(w, opcao)->isChecked();
  }
  QString lista(QWidget* w, const char* nome) {
    return controle<QComboBox>(w, nome)->currentText();
  }
  QString texto(QWidget* w, const char* nome) { return controle<QLineEdit>(w, nome)->text(); }

  PastaRespondida picker;
  EspelhosGravados espelhos;
  QString pedidos;
  QString java;
};

// Checks the captions and tooltips, and that among Frame1 to Frame5 only Frame5 is shown. It also
// checks that the serial list runs Com1 to Com9 and that each parallel list has five items ending
// at Lpt5.
TEST_F(ParametroTest, VisibleWindowAndTheSettingsKeptOutOfSight) {
  FrmParametroImpressora* w = abre_parametros();
  EXPECT_EQ(w->windowTitle(), "Parâmetro de Impressão");
  EXPECT_EQ(controle<QLabel>(w, "Label6")->text(), "Local de Armazenamento Padrão dos Arquivos...");
  EXPECT_EQ(controle<QLabel>(w, "Label11")->text(), "Local do Arquivo Java.exe");
  EXPECT_EQ(controle<QPushButton>(w, "cmd_grava")->text(), "&Gravar Parâmetros");
  EXPECT_EQ(controle<QPushButton>(w, "cmd_sair")->text(), "&Sair");
  // Both folder buttons carry the same tooltip.
  for (const char* botao : {"CMD_GETPATH", "cmdjava"})
    EXPECT_EQ(controle<QPushButton>(w, botao)->toolTip(),
              "Clique aqui para Selecionar a Pasta que irá conter os arquivos...");
  // The folder boxes are read-only, so only the folder buttons change them.
  EXPECT_TRUE(controle<QLineEdit>(w, "TXTPATH")->isReadOnly());
  EXPECT_TRUE(controle<QLineEdit>(w, "txtjava")->isReadOnly());
  EXPECT_EQ(controle<QGroupBox>(w, "Frame5")->title(), "Etiqueta Padrão");
  for (const char* frame : {"Frame1", "Frame2", "Frame3", "Frame4"})
    EXPECT_FALSE(isShown(controle<QGroupBox>(w, frame))) << frame;
  EXPECT_TRUE(isShown(controle<QGroupBox>(w, "Frame5")));

  QStringList itens;
  auto* serial = controle<QComboBox>(w, "cmbserial");
  for (int i = 0; i < serial->count(); ++i) itens << serial->itemText(i);
  EXPECT_EQ(itens.join(' '), "Com1 Com2 Com3 Com4 Com5 Com6 Com7 Com8 Com9");
  for (const char* nome : {"cmbparalela1", "cmbparalela2"}) {
    auto* l = controle<QComboBox>(w, nome);
    EXPECT_EQ(l->count(), 5);
    EXPECT_EQ(l->itemText(4), "Lpt5");
  }
}

// With no settings file the controls keep their design values. A save with both folders blank
// shows two messages but still writes the file and closes the window.
TEST_F(ParametroTest, WithoutASettingsFileTheDesignStateIsSavedAndBothFoldersFail) {
  FrmParametroImpressora* w = abre_parametros();
  EXPECT_EQ(texto(w, "TXTPATH"), "");
  EXPECT_EQ(texto(w, "txtjava"), "");
  EXPECT_EQ(texto(w, "txtserialconfiguracao"), "9800,N,8,1");
  clica(w, "cmd_grava");

  // Both folders blank: each says so, and the program folder serves in the main window.
  ASSERT_EQ(mensagens.texts(), (QStringList{"O Local Padrão de busca do Arquivo é Inválido...",
                                            "A pasta " + kSemJava}));
  // The order-folder message has no icon; only the Java message is critical.
  EXPECT_EQ(mensagens.messages()[0].icon, MsgIcon::None);
  EXPECT_EQ(mensagens.messages()[1].icon, MsgIcon::Critical);
  // Keys are written in this order with CRLF line ends. Path and Java are stored empty, while
  // TipoOculta=2 and TipoFrenteCaixa=40_45_2 are the design defaults.
  EXPECT_EQ(
      ini(),
      "[Impressora]\r\nLinguagem=ZPL\r\nPorta=Paralela\r\nPortaSerial=Com1\r\n"
      "ConfiguracaoPortaSerial=9800,N,8,1\r\nPortaParalela=Lpt1\r\nPortaParalelaUSB=Lpt1\r\n"
      "NomeCompartilhamento=\r\nPath=\r\nJava=\r\nTipoOculta=2\r\nTipoFrenteCaixa=40_45_2\r\n");
  // The mirrors differ from the file: the port is upper-cased ("PARALELA" against "Paralela"), and
  // the blank Path and Java show as the program folder, pasta.path().
  EXPECT_EQ(espelhos.ordem(),
            (QStringList{"lbllinguagem=ZPL", "lblporta=PARALELA", "LBLPORTAPARELELA=Lpt1",
                         "lblpath=" + pasta.path(), "lbljava=" + pasta.path(), "lbloculta=2",
                         "frentecaixa=40_45_2", "lblcompartilhamento="}));
  EXPECT_FALSE(windows::isOpen("FrmParametroImpressora"));
}

// The default file from gera_ini_base has Path set to the program folder, as the replace below
// shows. The two picked folders then replace Path and Java.
TEST_F(ParametroTest, DefaultFileWithPickedFoldersSavesInPlace) {
  gera_ini_base();
  const QByteArray padrao = ini();
  // The first answer goes to CMD_GETPATH and the second to cmdjava, matching the click order
  // below.
  picker.respostas = {pedidos, java};
  FrmParametroImpressora* w = abre_parametros();
  EXPECT_EQ(texto(w, "TXTPATH"), pasta.path());
  // "LPT1" of the default file matches no item ("Lpt1"): the first item stays.
  EXPECT_EQ(lista(w, "cmbparalela1"), "Lpt1");
  EXPECT_TRUE(marcada(w, "optoculta1"));
  clica(w, "CMD_GETPATH");
  clica(w, "cmdjava");
  EXPECT_EQ(picker.titulos, (QStringList{"Selecione o Local Padrão para Busca dos Arquivos",
                                         "Selecione o Local do Arquivo Java.exe"}));
  EXPECT_EQ(picker.donos, (std::vector<QWidget*>{w, w}));
  EXPECT_EQ(texto(w, "TXTPATH"), pedidos);
  // Each box's tooltip repeats its path, so a path too long for the box can still be read.
  EXPECT_EQ(controle<QLineEdit>(w, "TXTPATH")->toolTip(), pedidos);
  EXPECT_EQ(texto(w, "txtjava"), java);
  EXPECT_EQ(controle<QLineEdit>(w, "txtjava")->toolTip(), java);
  clica(w, "cmd_grava");

  // The expected bytes are the default file with only these edits. The saved "LPT1" becomes "Lpt1"
  // because the list kept its first item, and Path gets the picked folder. Java and
  // TipoFrenteCaixa, which the default file lacks, appear right after TipoOculta, while every
  // other key keeps its place.
  QByteArray esperado = padrao;
  esperado.replace("PortaParalela=LPT1", "PortaParalela=Lpt1");
  esperado.replace("PortaParalelaUSB=LPT1", "PortaParalelaUSB=Lpt1");
  esperado.replace("Path=" + pasta.path().toLocal8Bit() + "\r\nTipoOculta=3\r\n",
                   "Path=" + pedidos.toLocal8Bit() + "\r\nTipoOculta=3\r\nJava=" +
                       java.toLocal8Bit() + "\r\nTipoFrenteCaixa=40_45_2\r\n");
  EXPECT_EQ(ini(), esperado);
  EXPECT_TRUE(mensagens.messages().empty());
  // lbloculta=3 comes from optoculta1. The option number is not the stored value: here option 1
  // stands for 3, and in the next test option 3 stands for 8.
  EXPECT_EQ(espelhos.ordem(),
            (QStringList{"lbllinguagem=ZPL", "lblporta=PARALELA", "LBLPORTAPARELELA=Lpt1",
                         "lblpath=" + pedidos, "lbljava=" + java, "lbloculta=3",
                         "frentecaixa=40_45_2", "lblcompartilhamento=Zebra"}));
}

// A complete file loads into every control and saves back byte for byte. The mirrors receive the
// same values, with the port upper-cased.
TEST_F(ParametroTest, EverySettingLoadsIntoItsControlAndSavesBackUnchanged) {
  const QByteArray completo = fixture("impressora_completa.ini");
  escreve_ini(completo);
  FrmParametroImpressora* w = abre_parametros();
  // PPLA with a serial port: only FrameSerial is shown.
  EXPECT_TRUE(marcada(w, "optppla"));
  EXPECT_TRUE(marcada(w, "optSerial"));
  EXPECT_TRUE(isShown(controle<QGroupBox>(w, "FrameSerial")));
  EXPECT_FALSE(isShown(controle<QGroupBox>(w, "FrameParalela")));
  EXPECT_FALSE(isShown(controle<QGroupBox>(w, "FrameUSB")));
  EXPECT_EQ(lista(w, "cmbserial"), "Com3");
  EXPECT_EQ(texto(w, "txtserialconfiguracao"), "19200,N,8,1");
  EXPECT_EQ(lista(w, "cmbparalela1"), "Lpt2");
  EXPECT_EQ(lista(w, "cmbparalela2"), "Lpt4");
  EXPECT_EQ(texto(w, "txtnomecompartilhamento"), "Argox");
  EXPECT_EQ(texto(w, "TXTPATH"), pedidos);
  EXPECT_EQ(controle<QLineEdit>(w, "TXTPATH")->toolTip(), pedidos);
  EXPECT_EQ(texto(w, "txtjava"), java);
  EXPECT_TRUE(marcada(w, "optoculta3"));
  EXPECT_TRUE(marcada(w, "optfrentecaixa2"));

  clica(w, "cmd_grava");
  EXPECT_EQ(ini(), completo);
  EXPECT_TRUE(mensagens.messages().empty());
  EXPECT_EQ(espelhos.ordem(),
            (QStringList{"lbllinguagem=PPLA", "lblporta=SERIAL", "LBLPORTAPARELELA=Lpt2",
                         "lblpath=" + pedidos, "lbljava=" + java, "lbloculta=8",
                         "frentecaixa=45_40_2", "lblcompartilhamento=Argox"}));
}

// Each case writes a file with valid Path and Java folders, so no message interferes, plus the key
// when lido is set. It then opens the window, saves and reads the key back. An unknown value falls
// back to the first item or the default option, and case matters throughout: "serial" selects USB
// and "COM9" keeps Com1.
TEST_F(ParametroTest, EachSettingSavesWhatItsControlMadeOfIt) {
  struct Caso {
    const char* chave;
    const char* lido;  // nullptr: the key is not in the file
    const char* gravado;
  } casos[] = {
      {"Linguagem", "PPLA", "PPLA"},
      {"Linguagem", "ppla", "ZPL"},  // case counts
      {"Linguagem", "", "ZPL"},
      {"Porta", "Paralela", "Paralela"},
      {"Porta", "Serial", "Serial"},
      {"Porta", "USB", "USB"},
      {"Porta", "serial", "USB"},
      {"Porta", nullptr, "USB"},  // a file without the key selects USB
      {"PortaSerial", "Com9", "Com9"},
      {"PortaSerial", "COM9", "Com1"},  // no item matches: the first stays
      {"PortaSerial", "Com10", "Com1"},
      {"PortaParalela", "Lpt5", "Lpt5"},
      {"PortaParalela", "LPT1", "Lpt1"},
      {"PortaParalelaUSB", "Lpt3", "Lpt3"},
      {"PortaParalelaUSB", "lpt3", "Lpt1"},
      {"ConfiguracaoPortaSerial", nullptr, ""},  // only a missing file keeps 9800,N,8,1
      {"ConfiguracaoPortaSerial", "4800,E,7,2", "4800,E,7,2"},
      {"NomeCompartilhamento", "Zebra", "Zebra"},
      {"TipoOculta", "3", "3"},
      {"TipoOculta", "7", "7"},
      {"TipoOculta", "8", "8"},
      {"TipoOculta", "2", "2"},
      {"TipoOculta", "9", "2"},  // any other value keeps 30x10x2
      {"TipoOculta", nullptr, "2"},
      {"TipoFrenteCaixa", "45_40_2", "45_40_2"},
      {"TipoFrenteCaixa", "40_45_2", "40_45_2"},
      {"TipoFrenteCaixa", "45X40X2", "40_45_2"},
  };
  // mensagens is not cleared inside the loop, so the empty check at the end of each case also
  // covers every earlier case.
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.chave) + " = " + (c.lido ? c.lido : "(missing)"));
    QByteArray bytes =
        "[Impressora]\r\nPath=" + pedidos.toLocal8Bit() + "\r\nJava=" + java.toLocal8Bit() + "\r\n";
    if (c.lido) bytes += QByteArray(c.chave) + '=' + c.lido + "\r\n";
    escreve_ini(bytes);
    // The save closes the window, so each case opens a fresh one loaded from the file just
    // written.
    clica(abre_parametros(), "cmd_grava");
    EXPECT_EQ(le(c.chave), QString::fromLatin1(c.gravado));
    EXPECT_TRUE(mensagens.messages().empty());
  }
}

// Each Porta value selects a radio option, which shows only its own frame and gives the upper-case
// port mirror. An empty value selects USB.
TEST_F(ParametroTest, PortMirrorAndFrameFollowThePortOption) {
  struct Caso {
    const char* porta;
    const char* espelho;
    const char* moldura;
  } casos[] = {{"Paralela", "PARALELA", "FrameParalela"},
               {"Serial", "SERIAL", "FrameSerial"},
               {"", "USB", "FrameUSB"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.porta);
    escreve_ini(QByteArray("[Impressora]\r\nPorta=") + c.porta + "\r\n");
    FrmParametroImpressora* w = abre_parametros();
    for (const char* m : {"FrameParalela", "FrameSerial", "FrameUSB"})
      EXPECT_EQ(isShown(controle<QGroupBox>(w, m)), QString(m) == c.moldura) << m;
    // Cleared so that index 1 refers to this save's lblporta and not to one left over from an
    // earlier case.
    espelhos.definidos.clear();
    clica(w, "cmd_grava");
    // Guards the index-1 access below.
    ASSERT_GE(espelhos.definidos.size(), 2u);
    EXPECT_EQ(espelhos.definidos[1], std::make_pair(QString("lblporta"), QString(c.espelho)));
  }
  // Choosing another port shows its frame only.
  FrmParametroImpressora* w = abre_parametros();
  controle<QRadioButton>(w, "optSerial")->setChecked(true);
  EXPECT_TRUE(isShown(controle<QGroupBox>(w, "FrameSerial")));
  EXPECT_FALSE(isShown(controle<QGroupBox>(w, "FrameUSB")));
  controle<QRadioButton>(w, "optParalela")->setChecked(true);
  EXPECT_TRUE(isShown(controle<QGroupBox>(w, "FrameParalela")));
  EXPECT_FALSE(isShown(controle<QGroupBox>(w, "FrameSerial")));
}

// Each folder button is tried with four answers. Only an existing directory is taken. A cancel, a
// missing path or a file all leave the box unchanged and show the same message, so even a cancel
// is reported.
TEST_F(ParametroTest, FolderButtonsTakeOnlyAnExistingFolder) {
  struct Caso {
    const char* situacao;
    QString resposta;
    bool aceita;
  } casos[] = {
      {"an existing folder", pedidos, true},
      {"cancelled: empty", QString(), false},
      {"a folder that does not exist", pasta.file("sumiu"), false},
      {"a file, not a folder", pasta.file("jre/bin/java"), false},
  };
  for (const char* botao : {"CMD_GETPATH", "cmdjava"}) {
    // cmdjava fills txtjava and CMD_GETPATH fills TXTPATH.
    const char* caixa = QString(botao) == "cmdjava" ? "txtjava" : "TXTPATH";
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(botao) + ": " + c.situacao);
      FrmParametroImpressora* w = abre_parametros();
      // "antes" is a sentinel that shows whether the click changed the box.
      controle<QLineEdit>(w, caixa)->setText("antes");
      // Clearing here keeps only this click's messages.
      mensagens.clear();
      picker.respostas = {c.resposta};
      clica(w, botao);
      EXPECT_EQ(texto(w, caixa), c.aceita ? c.resposta : QString("antes"));
      EXPECT_EQ(mensagens.texts(),
                c.aceita ? QStringList() : QStringList{"O Local Selecionado é Inválido..."});
    }
  }
}

// If the picked Java folder lacks java, the first save is refused: a critical message names the
// folder, txtjava is blanked, nothing is written, no mirror is set and the window stays open. A
// second save then goes through with Java blank.
TEST_F(ParametroTest, AJavaFolderWithoutJavaStopsTheSaveThenSavesBlank) {
  escreve_ini(fixture("impressora_completa.ini"));
  // A batch file in the program folder shows when a save deletes it.
  pasta.writeBytes("IMPRIMIR.BAT", "copy epltemp.prn lpt1");
  const QByteArray antes = ini();
  picker.respostas = {pedidos};  // a folder, but without the Java runtime
  FrmParametroImpressora* w = abre_parametros();
  clica(w, "cmdjava");
  clica(w, "cmd_grava");
  ASSERT_EQ(mensagens.texts(), QStringList{"A pasta " + pedidos + kSemJava});
  EXPECT_EQ(mensagens.messages()[0].icon, MsgIcon::Critical);
  EXPECT_EQ(texto(w, "txtjava"), "");
  EXPECT_EQ(ini(), antes) << "nothing is written";
  EXPECT_TRUE(espelhos.definidos.empty());
  EXPECT_TRUE(windows::isOpen("FrmParametroImpressora"));
  EXPECT_TRUE(QFile::exists(pasta.file("IMPRIMIR.BAT")));

  mensagens.clear();
  clica(w, "cmd_grava");
  // The message now names no folder, yet this save still writes, sets the mirrors and closes the
  // window.
  EXPECT_EQ(mensagens.texts(), QStringList{"A pasta " + kSemJava});
  EXPECT_EQ(le("Java"), "");
  EXPECT_EQ(le("Path"), pedidos);
  // Index 4 is lbljava; a blank Java shows as the program folder.
  EXPECT_EQ(espelhos.definidos[4], std::make_pair(QString("lbljava"), pasta.path()));
  EXPECT_FALSE(windows::isOpen("FrmParametroImpressora"));
  EXPECT_FALSE(QFile::exists(pasta.file("IMPRIMIR.BAT"))) << "a save deletes the old batch file";
}

// A Path whose folder no longer exists is replaced by the program folder with no message. The save
// also removes a batch file written under the lower-case name.
TEST_F(ParametroTest, AnOrderFolderThatIsGoneGivesWayToTheProgramFolderSilently) {
  escreve_ini("[Impressora]\r\nPath=" + pasta.file("apagada").toLocal8Bit() +
              "\r\nJava=" + java.toLocal8Bit() + "\r\n");
  pasta.writeBytes("imprimir.bat", "x");
  clica(abre_parametros(), "cmd_grava");
  EXPECT_EQ(le("Path"), pasta.path());
  EXPECT_EQ(espelhos.definidos[3], std::make_pair(QString("lblpath"), pasta.path()));
  EXPECT_TRUE(mensagens.messages().empty());
  EXPECT_FALSE(QFile::exists(pasta.file("imprimir.bat")));
}

// A second show keeps the unsaved picks, and Sair closes the window without writing the file or
// setting any mirror. Reopening then loads the file again, so the picks are gone.
TEST_F(ParametroTest, ShowingAgainWhileOpenKeepsThePicksAndSairForgetsThem) {
  escreve_ini(fixture("impressora_completa.ini"));
  FrmParametroImpressora* w = abre_parametros();
  picker.respostas = {pasta.path()};
  clica(w, "CMD_GETPATH");
  controle<QRadioButton>(w, "optzpl")->setChecked(true);
  // A second open hands back the same window instance.
  EXPECT_EQ(abre_parametros(), w);
  EXPECT_EQ(texto(w, "TXTPATH"), pasta.path()) << "the settings are not read again";
  EXPECT_TRUE(marcada(w, "optzpl"));

  clica(w, "cmd_sair");
  EXPECT_FALSE(windows::isOpen("FrmParametroImpressora"));
  EXPECT_EQ(ini(), fixture("impressora_completa.ini"));
  EXPECT_TRUE(espelhos.definidos.empty());
  w = abre_parametros();
  EXPECT_EQ(texto(w, "TXTPATH"), pedidos);
  EXPECT_TRUE(marcada(w, "optppla"));
}

// With no mirrors installed, a save still writes the file and closes the window.
TEST_F(ParametroTest, SavesWithoutAMainWindow) {
  setEspelhosParametros(nullptr);
  escreve_ini(fixture("impressora_completa.ini"));
  clica(abre_parametros(), "cmd_grava");
  EXPECT_EQ(ini(), fixture("impressora_completa.ini"));
  EXPECT_FALSE(windows::isOpen("FrmParametroImpressora"));
}

}  // namespace
