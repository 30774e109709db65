// The five windows as the main window opens them: by name, modeless, one of each, brought
// forward when opened again; the hang-tag and parameter windows keep the program running
// after the main window has closed.

#include "settings_ui/janelas_configuracao.h"
#include "settings_ui/frm_calibra_tag.h"
#include "settings_ui/frm_margens_cx_zpl45.h"
#include "settings_ui/frm_margens_oculta_zpl2.h"
#include "settings_ui/frm_margens_pack_zpl.h"
#include "settings_ui/frm_parametro_impressora.h"

#include "janela_fixture.h"

#include "platform/forms.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class JanelasConfiguracaoTest : public JanelaTest {};

template <class T>
bool eh(QWidget* w) {
  return dynamic_cast<T*>(w) != nullptr;
}

TEST_F(JanelasConfiguracaoTest, EachNameOpensItsWindowOnceAsAModelessDialog) {
  struct Caso {
    QString nome;
    bool (*eh)(QWidget*);
    QSize tamanhoPx;  // client area in twips over 15
  } casos[] = {
      {kJanelaParametroImpressora, &eh<FrmParametroImpressora>, QSize(356, 294)},
      {kJanelaMargensCxZPL45, &eh<FrmMargensCxZPL45>, QSize(619, 545)},
      {kJanelaMargensOcultaZPL2, &eh<FrmMargensOcultaZPL2>, QSize(441, 269)},
      {kJanelaMargensPackZPL, &eh<FrmMargensPackZPL>, QSize(454, 340)},
      {kJanelaCalibraTag, &eh<FrmCalibraTag>, QSize(576, 486)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome.toStdString());
    QWidget* w = abre_janela(c.nome);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(c.eh(w));
    EXPECT_EQ(w->objectName(), c.nome);
    EXPECT_EQ(w->parentWidget(), nullptr) << "no owner";
    EXPECT_EQ(w->windowType(), Qt::Dialog) << "dialog-like, never a tool window";
    EXPECT_EQ(w->windowModality(), Qt::NonModal);
    EXPECT_TRUE(w->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w->minimumSize(), c.tamanhoPx);
    EXPECT_EQ(w->maximumSize(), c.tamanhoPx);
    EXPECT_EQ(abre_janela(c.nome), w) << "shown again, the same window comes forward";
    EXPECT_TRUE(w->isVisible());
  }
  // All five open at once, each its own window.
  for (const Caso& c : casos) EXPECT_TRUE(windows::isOpen(c.nome));
}

TEST_F(JanelasConfiguracaoTest, TheCloseBoxClosesWithoutSaving) {
  for (const QString& nome :
       {kJanelaMargensCxZPL45, kJanelaCalibraTag, kJanelaParametroImpressora}) {
    SCOPED_TRACE(nome.toStdString());
    abre_janela(nome)->close();
    processa_exclusoes();
    EXPECT_FALSE(windows::isOpen(nome));
  }
  EXPECT_TRUE(ini().isEmpty());
}

// With the event loop running as in the program: the main window closes first, and the
// program goes on until the hang-tag and parameter windows are closed too.
TEST_F(JanelasConfiguracaoTest, TagAndParameterWindowsKeepTheProgramRunning) {
  QApplication::setQuitOnLastWindowClosed(true);
  auto* principal = new QWidget;
  principal->setAttribute(Qt::WA_DeleteOnClose);
  principal->show();
  abre_janela(kJanelaCalibraTag);
  abre_janela(kJanelaParametroImpressora);

  bool rodandoSemPrincipal = false;
  bool rodandoSoComParametros = false;
  QObject contexto;  // cancels the steps still pending when the test ends early
  QTimer::singleShot(50, &contexto, [&] { principal->close(); });
  QTimer::singleShot(150, &contexto, [&] {
    rodandoSemPrincipal = true;
    windows::close(kJanelaCalibraTag);
  });
  QTimer::singleShot(250, &contexto, [&] {
    rodandoSoComParametros = true;
    windows::close(kJanelaParametroImpressora);
  });
  QTimer guarda;
  guarda.setSingleShot(true);
  QObject::connect(&guarda, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  guarda.start(120000);  // only a program that never ends reaches it, however busy the machine

  EXPECT_EQ(QApplication::exec(), 0) << "the program ends when the last window closes";
  EXPECT_TRUE(rodandoSemPrincipal);
  EXPECT_TRUE(rodandoSoComParametros);
  EXPECT_TRUE(guarda.isActive()) << "and not by the guard's time-out";
}

}  // namespace
