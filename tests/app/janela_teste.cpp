/*
 * Implements the fixture that the main-window tests share. SetUp installs the recorded message
 * service and a two-printer backend, resets the public variables and the window registry, and
 * registers the settings windows, all before any test opens the window. TearDown destroys the
 * window before it resets the registry and detaches the message service. The operator helpers send
 * focus, keys or text to the real widgets, and each ends with processa, so queued events have run
 * before the test checks anything.
 */
#include "janela_teste.h"

#include "settings_ui/janelas_configuracao.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/forms.h"
#include "platform/recording_printer.h"
#include "platform/text.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QTest>

// The index argument is not used; every device gets the font list this backend was built with, so
// a test can take a font away from all printers at once.
std::unique_ptr<PrinterDevice> ImpressorasTeste::createDevice(int, const QString& name) {
  return std::make_unique<RecordingPrinter>(name, fontes_);
}

QStringList fontes_requeridas() {
  return {"Estrangelo Edessa", "Franklin Gothic Medium", "Calibri", "Malgun Gothic Semilight"};
}

void JanelaTeste::SetUp() {
  setMessageService(&mensagens_);
  // Every test starts with this backend, in which the label printer is the default, unless it
  // calls define_impressoras again before abre.
  define_impressoras({"Zebra ZT230", "PDF"}, QStringLiteral("Zebra ZT230"));
  reinicia_variaveis_publicas();
  windows::reset();
  registra_janelas_configuracao();
}

void JanelaTeste::TearDown() {
  // The window is destroyed first, while the registry and the message service it was given are
  // still in place.
  janela_.reset();
  windows::reset();
  setMessageService(nullptr);
}

void JanelaTeste::escreve_figura(const QString& nome) const {
  QImage figura(40, 20, QImage::Format_RGB32);
  figura.fill(Qt::darkGray);
  const QString caminho = pasta_.file(nome);
  QDir().mkpath(QFileInfo(caminho).path());
  // ASSERT_TRUE in a void helper returns only from this helper; the calling test goes on.
  ASSERT_TRUE(figura.save(caminho, "JPG"));
}

void JanelaTeste::escreve_figuras() const {
  for (const QString& f : kFiguras) escreve_figura(f);
}

void JanelaTeste::limpa_pasta() {
  // The window is destroyed before its folder is removed, and the folder is then recreated empty
  // at the same path so the next case can write into it.
  janela_.reset();
  QDir(pasta_.path()).removeRecursively();
  QDir().mkpath(pasta_.path());
}

void JanelaTeste::escreve_pedido(const QString& nome, const QStringList& linhas) const {
  pasta_.writeLines(nome, linhas);
}

void JanelaTeste::define_impressoras(QStringList nomes, std::optional<QString> padrao,
                                     QStringList fontes) {
  printers::installBackend(
      std::make_unique<ImpressorasTeste>(std::move(nomes), std::move(padrao), std::move(fontes)));
}

FrmPadrao& JanelaTeste::abre() {
  janela_ = std::make_unique<FrmPadrao>();
  // As the operator starts it: shown, then activated as a window manager activates a new
  // window. Where the focus lands and what it does there is the window's own doing.
  janela_->show();
  janela_->activateWindow();
  // EXPECT rather than ASSERT: a window that never becomes active is reported, yet the caller
  // still gets the window back.
  EXPECT_TRUE(QTest::qWaitForWindowActive(janela_.get()));
  processa();
  return *janela_;
}

void JanelaTeste::processa() {
  // Five passes, so that events posted while earlier ones are handled, such as a focus move that
  // queues another, also run before the caller looks.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

void JanelaTeste::foca(QWidget* w) {
  // MouseFocusReason makes the window's focus handlers see the move as an operator's click.
  w->setFocus(Qt::MouseFocusReason);
  processa();
}

void JanelaTeste::tecla(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mod) {
  QTest::keyClick(w, key, mod);
  processa();
}

void JanelaTeste::digita(QWidget* w, const QString& texto) {
  for (const QChar ch : texto) {
    if (ch.unicode() < 0x80) {
      QTest::keyClick(w, ch.toLatin1());
    } else {
      // Keys the test library cannot name arrive as their text alone, as a keyboard layout gives
      // them.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(w, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(w, &release);
    }
  }
  processa();
}

void JanelaTeste::carrega(const QString& numero, const QString& tipo) {
  // The type is chosen first; the old number is then selected and deleted so the typed one
  // replaces it rather than joining it, and Enter loads the order.
  c().cmbtipo->setCurrentText(tipo);
  foca(c().txtarquivo);
  c().txtarquivo->selectAll();
  c().txtarquivo->del();
  digita(c().txtarquivo, numero);
  tecla(c().txtarquivo, Qt::Key_Return);
}

void JanelaTeste::escolhe(QComboBox* lista, int indice) {
  foca(lista);
  lista->setCurrentIndex(indice);
  // Leaving the list for the exit button runs the list's lost-focus handling, as an operator
  // leaving it would.
  foca(c().cmd_sair);
}

QString JanelaTeste::ini() const { return text::fromCp1252(pasta_.readBytes(kArquivoIni)); }

QStringList JanelaTeste::grade() const {
  QStringList celulas;
  const Controles& k = janela_->controles();
  for (int j = 0; j < kCelulasGrade; ++j) {
    // Hidden cells are skipped, so a grid with two filled cells gives two entries such as "37=3".
    if (!isShown(k.txtnumero[j])) continue;
    celulas.append(k.Label7[j]->text() + u'=' + k.txtnumero[j]->text());
  }
  return celulas;
}
