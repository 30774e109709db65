/*
 * Builds the printer-settings window, loads section Impressora of the settings file into its
 * controls on the first showing, and on save checks both folders, writes every key back, updates
 * the main window's mirrors and closes. Control goes from the constructor (controls, signal
 * hookups, port lists) to showEvent, which calls load_parametros once per window, and
 * cmd_grava_Click is the only place that writes. The port radio buttons drive Oculta_Frame, which
 * keeps the port frame that matches the checked button visible. Every slot and the show handler
 * run their work inside unhandled::guard.
 */
#include "frm_parametro_impressora.h"

#include "espelhos_parametros.h"
#include "platform/unhandled.h"
#include "seleciona_pasta.h"

#include "labels/module1.h"
#include "platform/controls.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/text.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace {

// The same section name is used for reading in load_parametros and for writing in cmd_grava_Click,
// so both sides always address the same keys.
const QString kSecao = QStringLiteral("Impressora");
const QString kDicaPasta =
    QStringLiteral("Clique aqui para Selecionar a Pasta que irá conter os arquivos...");
const QString kLocalInvalido = QStringLiteral("O Local Selecionado é Inválido...");
const QString kPastaPadraoInvalida =
    QStringLiteral("O Local Padrão de busca do Arquivo é Inválido...");

// The format codes of the hidden-label options, first to fourth.
const QString kCodigosOculta[4] = {QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("8"),
                                   QStringLiteral("2")};

// Shared by both Java checks in cmd_grava_Click so the two messages match.
QString sem_java(const QString& pasta) {
  return QStringLiteral("A pasta ") + pasta +
         QStringLiteral(", não foi localizado o arquivo Java.exe");
}

// A blank folder counts as having no Java. That is why the later check in cmd_grava_Click fails
// for a blank box that the first check skipped.
bool tem_java(const QString& pasta) {
  if (text::isBlank(pasta)) return false;
  return files::fileExists(files::join(pasta, kArquivoJava));
}

// Fills the list with prefix plus 1 to ultimo and selects the first item. For example, Lpt with 5
// gives Lpt1 to Lpt5 with Lpt1 selected.
void preenche(QComboBox* lista, const QString& prefixo, int ultimo) {
  lista->clear();
  for (int i = 1; i <= ultimo; ++i) lista->addItem(prefixo + QString::number(i));
  lista->setCurrentIndex(0);
}

// Selects the first item equal to the value as read (untrimmed, case counts); a blank value
// or no match keeps the selection.
void seleciona_item(QComboBox* lista, const QString& valor) {
  if (text::isBlank(valor)) return;
  for (int i = 0; i < lista->count(); ++i) {
    if (lista->itemText(i) == valor) {
      lista->setCurrentIndex(i);
      return;
    }
  }
}

// Sets a mirror of the main window, when there is one.
template <class F>
void espelho(F&& define) {
  // With no mirror object the setter is never called, so the save still completes when no main
  // window is present.
  if (EspelhosParametros* e = espelhosParametros()) resumeNext([&] { define(*e); });
}

}  // namespace

FrmParametroImpressora::FrmParametroImpressora() {
  using namespace controls;
  smallWindow(this, QStringLiteral("Parâmetro de Impressão"), 5340, 4410);

  label(this, QStringLiteral("Label6"),
        QStringLiteral("Local de Armazenamento Padrão dos Arquivos..."),
        twips(120, 120, 3855, 255));
  QPushButton* getpath =
      button(this, QStringLiteral("CMD_GETPATH"), QStringLiteral("..."), twips(120, 480, 375, 255));
  getpath->setToolTip(kDicaPasta);
  // Read-only, so the text changes only through CMD_GETPATH, and escolhe_pasta accepts only a
  // folder that exists.
  TXTPATH = textBox(this, QStringLiteral("TXTPATH"), twips(600, 480, 4575, 285));
  TXTPATH->setReadOnly(true);

  label(this, QStringLiteral("Label11"), QStringLiteral("Local do Arquivo Java.exe"),
        twips(120, 840, 3855, 255));
  QPushButton* java =
      button(this, QStringLiteral("cmdjava"), QStringLiteral("..."), twips(120, 1200, 375, 255));
  java->setToolTip(kDicaPasta);
  txtjava = textBox(this, QStringLiteral("txtjava"), twips(600, 1200, 4575, 285));
  txtjava->setReadOnly(true);

  // Fixed information on the label sizes; it changes nothing.
  QGroupBox* frame5 = frame(this, QStringLiteral("Frame5"), QStringLiteral("Etiqueta Padrão"),
                            twips(120, 1680, 4935, 1935));
  label(frame5, QStringLiteral("lblEtiquetaFrenteCaixa"),
        QStringLiteral("Etiqueta Frente de Caixa: 100 x 40 x 1"), twips(360, 360, 3855, 255))
      ->hide();
  label(frame5, QStringLiteral("lblEtiquetaAcessorio"),
        QStringLiteral("Etiqueta Acessório : 40 x 20 x 2"), twips(360, 720, 3855, 255));
  label(frame5, QStringLiteral("lblEtiquetaOculta"),
        QStringLiteral("Etiqueta Oculta : 40 x 20 x 2 "), twips(360, 1080, 3855, 255));
  label(frame5, QStringLiteral("lblEtiquetaPack"),
        QStringLiteral("Etiqueta PACK  : 140 x 100 x 1 "), twips(360, 1560, 3855, 255));

  QPushButton* grava = button(this, QStringLiteral("cmd_grava"),
                              QStringLiteral("&Gravar Parâmetros"), twips(360, 3720, 1815, 495));
  QPushButton* sair = button(this, QStringLiteral("cmd_sair"), QStringLiteral("&Sair"),
                             twips(3480, 3720, 1455, 495));

  // The settings of the older raw printer output: never shown, still loaded and saved.
  QGroupBox* frame1 = frame(this, QStringLiteral("Frame1"),
                            QStringLiteral("Linguagem de Impressão"), twips(5160, 600, 3495, 855));
  optzpl =
      option(frame1, QStringLiteral("optzpl"), QStringLiteral("ZPL "), twips(240, 360, 1215, 255));
  optppla = option(frame1, QStringLiteral("optppla"), QStringLiteral("PPLA"),
                   twips(1680, 360, 1215, 255));
  // This default holds when no file exists. load_parametros picks PPLA only for the exact value
  // PPLA and ZPL for anything else.
  optzpl->setChecked(true);
  frame1->hide();

  QGroupBox* frame2 =
      frame(this, QStringLiteral("Frame2"), QStringLiteral("Porta de Comunicação da Impressora"),
            twips(5160, 1440, 3495, 3615));
  optParalela = option(frame2, QStringLiteral("optParalela"), QStringLiteral("Porta Paralela"),
                       twips(240, 360, 3015, 255));
  optSerial = option(frame2, QStringLiteral("optSerial"), QStringLiteral("Porta Serial"),
                     twips(240, 720, 3015, 255));
  optUsb = option(frame2, QStringLiteral("optUsb"), QStringLiteral("Porta USB"),
                  twips(240, 1080, 3015, 255));
  // The parallel port is the constructor default. A file that names no known port selects USB
  // instead in load_parametros.
  optParalela->setChecked(true);
  // The three port frames share one rectangle inside frame2. Oculta_Frame and load_parametros keep
  // just one of them visible.
  const QRect lugarPorta = twips(0, 1440, 3495, 2175);
  const QString informe = QStringLiteral("Informe a Porta de Impressão");
  FrameParalela =
      frame(frame2, QStringLiteral("FrameParalela"), QStringLiteral("Porta Paralela"), lugarPorta);
  label(FrameParalela, QStringLiteral("lblPortaParalela"), informe, twips(120, 360, 3135, 255));
  cmbparalela1 = list(FrameParalela, QStringLiteral("cmbparalela1"), twips(120, 720, 1695, 315));
  FrameSerial =
      frame(frame2, QStringLiteral("FrameSerial"), QStringLiteral("Porta Serial"), lugarPorta);
  label(FrameSerial, QStringLiteral("lblPortaSerial"), informe, twips(120, 360, 3135, 255));
  cmbserial = list(FrameSerial, QStringLiteral("cmbserial"), twips(120, 720, 1695, 315));
  label(FrameSerial, QStringLiteral("lblConfiguracaoSerial"),
        QStringLiteral("Configuração da Porta Serial"), twips(120, 1200, 3135, 255));
  txtserialconfiguracao =
      textBox(FrameSerial, QStringLiteral("txtserialconfiguracao"), twips(120, 1560, 1695, 285));
  // This default stays until load_parametros reads ConfiguracaoPortaSerial from an existing file.
  txtserialconfiguracao->setText(QStringLiteral("9800,N,8,1"));
  FrameUSB = frame(frame2, QStringLiteral("FrameUSB"), QStringLiteral("Porta USB"), lugarPorta);
  label(FrameUSB, QStringLiteral("lblPortaUSB"), informe, twips(120, 360, 3135, 255));
  cmbparalela2 = list(FrameUSB, QStringLiteral("cmbparalela2"), twips(120, 720, 1695, 315));
  label(FrameUSB, QStringLiteral("lblCompartilhamento"), QStringLiteral("Nome do Compartilhamento"),
        twips(120, 1200, 3135, 255));
  txtnomecompartilhamento =
      textBox(FrameUSB, QStringLiteral("txtnomecompartilhamento"), twips(120, 1560, 3135, 285));
  FrameUSB->hide();
  frame2->hide();

  QGroupBox* frame3 =
      frame(this, QStringLiteral("Frame3"), QStringLiteral("Formato da Etiqueta Oculta"),
            twips(5040, 2400, 5055, 855));
  // The captions are in the same order as kCodigosOculta, so optoculta[i] saves code
  // kCodigosOculta[i]. For example, optoculta[3] (30x10x2) saves 2.
  const char* formatosOculta[4] = {"30x10x3", "10x30x7", "10x30x8", "30x10x2"};
  for (int i = 0; i < 4; ++i) {
    // Buttons sit 1215 twips apart. For example, i = 3 places the fourth at 120 + 3 × 1215 = 3765.
    optoculta[i] =
        option(frame3, QStringLiteral("optoculta%1").arg(i + 1),
               QString::fromLatin1(formatosOculta[i]), twips(120 + i * 1215, 360, 1095, 255));
  }
  // The fourth format is the default, kept whenever TipoOculta matches no code.
  optoculta[3]->setChecked(true);
  frame3->hide();

  QGroupBox* frame4 = frame(this, QStringLiteral("Frame4"),
                            QStringLiteral("Formato da Etiqueta Frente de Caixa/Acessório"),
                            twips(5040, 3360, 5055, 855));
  optfrentecaixa1 = option(frame4, QStringLiteral("optfrentecaixa1"), QStringLiteral("40x45x2"),
                           twips(120, 360, 1215, 255));
  optfrentecaixa2 = option(frame4, QStringLiteral("optfrentecaixa2"), QStringLiteral("45x40x2"),
                           twips(1440, 360, 1215, 255));
  optfrentecaixa1->setChecked(true);
  frame4->hide();

  connect(getpath, &QPushButton::clicked, this, [this] {
    unhandled::guard([this] {
      escolhe_pasta(TXTPATH, QStringLiteral("Selecione o Local Padrão para Busca dos Arquivos"));
    });
  });
  connect(java, &QPushButton::clicked, this, [this] {
    unhandled::guard([this] {
      escolhe_pasta(txtjava, QStringLiteral("Selecione o Local do Arquivo Java.exe"));
    });
  });
  connect(grava, &QPushButton::clicked, this,
          [this] { unhandled::guard([this] { cmd_grava_Click(); }); });
  connect(sair, &QPushButton::clicked, this, [this] { unhandled::guard([this] { close(); }); });
  // Oculta_Frame ignores which button fired and reads every current check state. So the extra
  // toggled signal from the button being unchecked leaves the same frame shown.
  for (QRadioButton* porta : {optParalela, optSerial, optUsb}) {
    connect(porta, &QRadioButton::toggled, this,
            [this] { unhandled::guard([this] { Oculta_Frame(); }); });
  }

  // Load: the port lists, the first item of each selected; the settings come at the first
  // showing.
  preenche(cmbparalela1, QStringLiteral("Lpt"), 5);
  preenche(cmbparalela2, QStringLiteral("Lpt"), 5);
  preenche(cmbserial, QStringLiteral("Com"), 9);
  // Zero lets the first showEvent load the file.
  parametros_carregados = 0;

  // Without an owner it opens centred on the screen.
  if (const QScreen* tela = QGuiApplication::primaryScreen())
    move(tela->availableGeometry().center() - rect().center());
}

void FrmParametroImpressora::showEvent(QShowEvent* event) {
  // The base handler runs first. The flag is then set before loading, so a failure inside
  // load_parametros is not retried at the next showing and a re-show keeps what the operator
  // changed.
  QWidget::showEvent(event);
  unhandled::guard([this] {
    if (parametros_carregados != 0) return;
    parametros_carregados = 1;
    load_parametros();
  });
}

void FrmParametroImpressora::load_parametros() {
  const QString arquivo = caminho_arquivo_ini();
  // Without the file, every control keeps its constructor default.
  if (!files::fileExists(arquivo)) return;
  // Each key is read with an empty default, so a missing key reads as blank and falls into the
  // else branches below.
  auto le = [&](const char* chave) {
    return le_ini(arquivo, kSecao, QString::fromLatin1(chave), QString());
  };

  if (le("Linguagem") == u"PPLA") {
    optppla->setChecked(true);
  } else {
    optzpl->setChecked(true);
  }
  preenche_caixa(txtjava, le("Java"));
  preenche_caixa(TXTPATH, le("Path"));
  seleciona_item(cmbserial, le("PortaSerial"));
  preenche_caixa(txtserialconfiguracao, le("ConfiguracaoPortaSerial"));
  seleciona_item(cmbparalela2, le("PortaParalelaUSB"));
  preenche_caixa(txtnomecompartilhamento, le("NomeCompartilhamento"));
  seleciona_item(cmbparalela1, le("PortaParalela"));
  const QString porta = le("Porta");
  // Only Paralela and Serial are matched by name. Any other value, blank included, selects USB.
  if (porta == u"Paralela") {
    optParalela->setChecked(true);
  } else if (porta == u"Serial") {
    optSerial->setChecked(true);
  } else {
    optUsb->setChecked(true);
  }
  // Visibility is set directly here because setChecked on a button that is already checked emits
  // no toggled signal, so Oculta_Frame might not run.
  FrameParalela->setVisible(optParalela->isChecked());
  FrameSerial->setVisible(optSerial->isChecked());
  FrameUSB->setVisible(optUsb->isChecked());
  const QString oculta = le("TipoOculta");
  // A match checks that button, and Qt's auto-exclusive radio buttons in frame3 uncheck the rest.
  // No match keeps the earlier choice.
  for (int i = 0; i < 4; ++i) {
    if (oculta == kCodigosOculta[i]) optoculta[i]->setChecked(true);
  }
  // Only the exact value 45_40_2 picks the second format. Anything else, blank included, picks
  // 40x45x2.
  if (le("TipoFrenteCaixa") == u"45_40_2") {
    optfrentecaixa2->setChecked(true);
  } else {
    optfrentecaixa1->setChecked(true);
  }
  // The tooltip shows the whole path, which may be longer than the box.
  TXTPATH->setToolTip(TXTPATH->text());
}

// Each branch hides the other two frames and shows its own. With exclusive radio buttons at most
// one branch runs, and with none checked the frames stay as they were.
void FrmParametroImpressora::Oculta_Frame() {
  if (optParalela->isChecked()) {
    FrameSerial->hide();
    FrameUSB->hide();
    FrameParalela->show();
  }
  if (optUsb->isChecked()) {
    FrameParalela->hide();
    FrameSerial->hide();
    FrameUSB->show();
  }
  if (optSerial->isChecked()) {
    FrameParalela->hide();
    FrameUSB->hide();
    FrameSerial->show();
  }
}

void FrmParametroImpressora::escolhe_pasta(QLineEdit* caixa, const QString& titulo) {
  // Any path that folderExists rejects leaves the box and its tooltip unchanged and shows
  // kLocalInvalido.
  const QString pasta = seleciona_pasta(this, titulo);
  if (files::folderExists(pasta)) {
    caixa->setText(pasta);
    caixa->setToolTip(pasta);
  } else {
    msgBox(kLocalInvalido);
  }
}

void FrmParametroImpressora::cmd_grava_Click() {
  // The program folder stands in for a missing order folder and for blank folders in the mirrors.
  const QString pastaPrograma = files::programFolder();

  // An order folder that no longer exists gives way to the program folder, silently.
  if (!text::isBlank(TXTPATH->text()) && !files::entryExists(TXTPATH->text()))
    TXTPATH->setText(pastaPrograma);

  // A Java folder without the runtime stops the save: nothing is written, the window stays.
  if (!text::isBlank(txtjava->text()) && !tem_java(txtjava->text())) {
    msgBox(sem_java(txtjava->text()), MsgButtons::Ok, MsgIcon::Critical);
    txtjava->clear();
    return;
  }

  // The settings file is Windows-1252: a folder with a letter outside it would be saved with
  // "?" in its place and name another folder from the next start on.
  for (const QLineEdit* pasta : {TXTPATH, txtjava}) {
    // Runs after the first two checks, so the order folder may already have been replaced by the
    // program folder and is checked in that form. The Java folder can only be blank or valid by
    // this point.
    if (text::fromCp1252(text::toCp1252(pasta->text())) == pasta->text()) continue;
    msgBox(QStringLiteral("A pasta ") + pasta->text() +
               QStringLiteral(" tem caracteres que o arquivo Bravona.ini não aceita. "
                              "Escolha outra pasta."),
           MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("ATENÇÃO!!!"));
    return;
  }

  // Every early return above comes before this writer exists, so a rejected save leaves the file
  // untouched.
  GravaIni ini(caminho_arquivo_ini());
  auto grava = [&](const char* chave, const QString& valor) {
    resumeNext([&] { ini.grava(kSecao, QString::fromLatin1(chave), valor); });
  };

  // The file and the mirror get the same text.
  const QString linguagem = optzpl->isChecked() ? QStringLiteral("ZPL") : QStringLiteral("PPLA");
  grava("Linguagem", linguagem);
  espelho([&](EspelhosParametros& e) { e.set_lbllinguagem(linguagem); });
  // The file gets title case and the mirror gets upper case. For example, optSerial writes Serial
  // to the file and SERIAL to the mirror. With no port checked, both stay empty, and
  // load_parametros later reads the empty Porta as USB.
  QString porta, portaEspelho;
  if (optParalela->isChecked()) {
    porta = QStringLiteral("Paralela");
    portaEspelho = QStringLiteral("PARALELA");
  } else if (optSerial->isChecked()) {
    porta = QStringLiteral("Serial");
    portaEspelho = QStringLiteral("SERIAL");
  } else if (optUsb->isChecked()) {
    porta = QStringLiteral("USB");
    portaEspelho = QStringLiteral("USB");
  }
  grava("Porta", porta);
  espelho([&](EspelhosParametros& e) { e.set_lblporta(portaEspelho); });
  grava("PortaSerial", cmbserial->currentText());
  grava("ConfiguracaoPortaSerial", txtserialconfiguracao->text());
  grava("PortaParalela", cmbparalela1->currentText());
  espelho([&](EspelhosParametros& e) { e.set_LBLPORTAPARELELA(cmbparalela1->currentText()); });
  grava("PortaParalelaUSB", cmbparalela2->currentText());
  grava("NomeCompartilhamento", txtnomecompartilhamento->text());

  // After the first check only a blank order folder fails here: the program folder serves.
  if (!files::entryExists(TXTPATH->text())) {
    // By this point TXTPATH is blank or names an entry that exists.
    msgBox(kPastaPadraoInvalida);
    TXTPATH->clear();
    // The file then stores a blank Path, because TXTPATH was just cleared, while the mirror shows
    // the program folder.
    espelho([&](EspelhosParametros& e) { e.set_lblpath(pastaPrograma); });
  } else {
    espelho([&](EspelhosParametros& e) { e.set_lblpath(TXTPATH->text()); });
  }
  // Likewise a blank Java folder: the message again, and the program folder serves.
  if (!tem_java(txtjava->text())) {
    // Reached only with a blank box, since a non-blank folder without Java returned earlier.
    msgBox(sem_java(txtjava->text()), MsgButtons::Ok, MsgIcon::Critical);
    txtjava->clear();
    espelho([&](EspelhosParametros& e) { e.set_lbljava(pastaPrograma); });
  } else {
    espelho([&](EspelhosParametros& e) { e.set_lbljava(txtjava->text()); });
  }
  // Path and Java are written after both checks, so they store the values as those checks left
  // them, possibly cleared.
  grava("Path", TXTPATH->text());
  grava("Java", txtjava->text());

  QString oculta;
  // The loop stops at the first checked button. For example, optoculta[0] gives 3, and with none
  // checked TipoOculta is written empty.
  for (int i = 0; i < 4 && oculta.isEmpty(); ++i) {
    if (optoculta[i]->isChecked()) oculta = kCodigosOculta[i];
  }
  grava("TipoOculta", oculta);
  espelho([&](EspelhosParametros& e) { e.set_lbloculta(oculta); });
  QString frente;
  // With neither format button checked, TipoFrenteCaixa is written empty.
  if (optfrentecaixa1->isChecked()) {
    frente = QStringLiteral("40_45_2");
  } else if (optfrentecaixa2->isChecked()) {
    frente = QStringLiteral("45_40_2");
  }
  grava("TipoFrenteCaixa", frente);
  espelho([&](EspelhosParametros& e) { e.set_frentecaixa(frente); });
  espelho(
      [&](EspelhosParametros& e) { e.set_lblcompartilhamento(txtnomecompartilhamento->text()); });

  // The batch file of the older raw printer output goes whenever the settings are saved.
  const QString lote = files::findNoCase(pastaPrograma, QStringLiteral("IMPRIMIR.BAT"));
  // Removed only when a file by that name, in any letter case, exists in the program folder.
  if (!lote.isEmpty()) resumeNext([&] { files::removeFile(lote); });

  // The window closes only once confere has returned.
  ini.confere();
  close();
}
