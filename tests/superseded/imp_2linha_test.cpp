// The aligned printer text: left, centred and right alignment on the column with the text
// measured without its blanks, the five font settings each call makes, a missing printer
// skipped in silence, and the operator's clicks and keys held back while it lets the other
// pending events run.

#include "superseded/imp_2linha.h"

#include "labels/print_job_state.h"
#include "platform/messages.h"
#include "platform/printers.h"
#include "platform/recording_printer.h"
#include "platform/units.h"

#include <qpa/qwindowsysteminterface.h>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class UmaImpressora : public PrinterBackend {
 public:
  QStringList printerNames() const override { return {QStringLiteral("Etiquetadora")}; }
  std::optional<QString> defaultPrinterName() const override { return printerNames().first(); }
  std::unique_ptr<PrinterDevice> createDevice(int, const QString& name) override {
    return std::make_unique<RecordingPrinter>(name);
  }
};

// Two printers, the first in use; a test can take printers away.
class DuasImpressoras : public PrinterBackend {
 public:
  QStringList printerNames() const override { return nomes; }
  std::optional<QString> defaultPrinterName() const override { return nomes.first(); }
  std::unique_ptr<PrinterDevice> createDevice(int, const QString& name) override {
    return std::make_unique<RecordingPrinter>(name);
  }
  QStringList nomes{QStringLiteral("Etiquetadora"), QStringLiteral("Outra")};
};

class Imp2LinhaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    printers::installBackend(std::make_unique<UmaImpressora>());
    impressora().setScaleMode(ScaleMode::Millimeters);
  }
  RecordingPrinter& impressora() { return static_cast<RecordingPrinter&>(printers::current()); }
};

// 10 pt on the recording printer: 5 pt (1.76 mm) a character, regular.
const double kCaractere = units::pointsToMm(5);

TEST_F(Imp2LinhaTest, AlignsOnTheColumnByTheTrimmedWidth) {
  struct Caso {
    const char* origem;
    std::int16_t posicao;
    QString texto;
    double x;  // from the column, in characters
  } casos[] = {
      {"left", 0, "ABC", 0},
      {"centred", 1, "ABC", -1.5},
      {"right", 2, "ABC", -3},
      {"5 is right", 5, "ABC", -3},
      {"-1 is right", -1, "ABC", -3},
      {"empty, centred", 1, "", 0},
      {"empty, right", 2, "", 0},
      {"right with trailing blanks: the letters end at the column", 2, "ABC  ", -3},
      {"centred with leading blanks: the letters stand further right", 1, "  ABC", -1.5},
      {"right with leading blanks: the letters end past the column", 2, "  ABC", -3},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    impressora().clear();
    imp_2linha(12.5f, 50, c.texto, c.posicao, "Arial", 10, false, false, false);
    const auto t = impressora().texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].text, c.texto);  // printed as passed, blanks included
    EXPECT_NEAR(t[0].xMm, 50 + c.x * kCaractere, 1e-4);
    EXPECT_NEAR(t[0].yMm, 12.5, 1e-4);
  }
}

TEST_F(Imp2LinhaTest, EachCallSetsTheWholeFontWhichStaysOnThePrinter) {
  const QString etiqueta = trabalho.fonte_etiqueta;
  imp_2linha(1, 10, "A", 0, "Calibri", 14, true, true, true);
  imp_2linha(2, 10, "B", 2, "Arial", 8, false, false, false);
  const auto t = impressora().texts();
  ASSERT_EQ(t.size(), 2u);
  const FontState& a = t[0].font;
  EXPECT_EQ(a.name, "Calibri");
  EXPECT_EQ(a.sizePt, 14);
  EXPECT_TRUE(a.bold && a.italic && a.underline);
  const FontState& b = t[1].font;
  EXPECT_EQ(b.name, "Arial");
  EXPECT_EQ(b.sizePt, 8);
  EXPECT_FALSE(b.bold || b.italic || b.underline);
  // Right-aligned in the new font: 8 pt, a character of 4 pt.
  EXPECT_NEAR(t[1].xMm, 10 - units::pointsToMm(4), 1e-4);
  EXPECT_EQ(impressora().font().name, "Arial");
  EXPECT_EQ(trabalho.fonte_etiqueta, etiqueta);  // the label font is not its business
}

TEST_F(Imp2LinhaTest, NoPrinterIsSkippedInSilence) {
  // The printer in use goes away: no printer is current, another one still is installed.
  auto lista = std::make_unique<DuasImpressoras>();
  DuasImpressoras& impressoras = *lista;
  printers::installBackend(std::move(lista));
  const auto& outra = static_cast<const RecordingPrinter&>(*printers::device(1));
  impressoras.nomes.removeFirst();
  printers::read();
  ASSERT_EQ(printers::currentIndex(), -1);
  RecordingMessageService mensagens;
  setMessageService(&mensagens);
  imp_2linha(1, 10, "A", 1, "Arial", 10, false, false, false);
  setMessageService(nullptr);
  EXPECT_TRUE(mensagens.messages().empty()) << mensagens.texts().join(u'|').toStdString();
  EXPECT_TRUE(outra.ops().empty());  // not drawn on another printer either
}

TEST_F(Imp2LinhaTest, OperatorInputWaitsWhileOtherEventsRun) {
  QWidget janela;
  auto* layout = new QVBoxLayout(&janela);
  // The field comes first, so the window gives it the focus when it is shown.
  auto* campo = new QLineEdit;
  auto* imprimir = new QPushButton(QStringLiteral("Imprimir"));
  layout->addWidget(campo);
  layout->addWidget(imprimir);
  janela.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
  ASSERT_TRUE(campo->hasFocus());
  int cliques = 0;
  QObject::connect(imprimir, &QPushButton::clicked, [&] { ++cliques; });

  // A key in the field and a click on the print button, as the window system queues them
  // while a job is printing, and a queued call of the program's own.
  QWindow* w = janela.windowHandle();
  const QPointF centro = imprimir->mapTo(&janela, imprimir->rect().center());
  const QPointF global = janela.mapToGlobal(centro.toPoint());
  using Assincrono = QWindowSystemInterface::AsynchronousDelivery;
  QWindowSystemInterface::handleKeyEvent<Assincrono>(w, QEvent::KeyPress, Qt::Key_X, Qt::NoModifier,
                                                     "x");
  QWindowSystemInterface::handleKeyEvent<Assincrono>(w, QEvent::KeyRelease, Qt::Key_X,
                                                     Qt::NoModifier, "x");
  QWindowSystemInterface::handleMouseEvent<Assincrono>(w, centro, global, Qt::LeftButton,
                                                       Qt::LeftButton, QEvent::MouseButtonPress);
  QWindowSystemInterface::handleMouseEvent<Assincrono>(w, centro, global, Qt::NoButton,
                                                       Qt::LeftButton, QEvent::MouseButtonRelease);
  bool outro = false;
  QMetaObject::invokeMethod(
      &janela, [&] { outro = true; }, Qt::QueuedConnection);

  imp_2linha(1, 10, "A", 0, "Arial", 10, false, false, false);
  EXPECT_TRUE(outro);
  EXPECT_EQ(cliques, 0);
  EXPECT_EQ(campo->text(), "");
  EXPECT_EQ(impressora().texts().size(), 1u);

  // Once the print routine is over, the operator's input arrives.
  QCoreApplication::processEvents();
  EXPECT_EQ(cliques, 1);
  EXPECT_EQ(campo->text(), "x");
}

}  // namespace
