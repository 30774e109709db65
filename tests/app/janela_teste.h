#pragma once
// What the main window's tests share: a temporary program folder, recorded messages, a
// controlled list of printers with a controlled font list, the six pictures, order files,
// and keys and focus moves sent to the real window.

#include "app/frm_padrao.h"

#include "platform/messages.h"
#include "platform/printers.h"

#include "tests/support/program_folder.h"

#include <QColor>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// Printers a test lists, each a recording printer that knows the fonts given. It counts the
// questions put to it, which on a real system are round trips to the scheduler.
class ImpressorasTeste : public PrinterBackend {
 public:
  ImpressorasTeste(QStringList nomes, std::optional<QString> padrao, QStringList fontes)
      : nomes_(std::move(nomes)), padrao_(std::move(padrao)), fontes_(std::move(fontes)) {}
  QStringList printerNames() const override {
    ++consultas_;
    return nomes_;
  }
  std::optional<QString> defaultPrinterName() const override {
    ++consultas_;
    return padrao_;
  }
  std::unique_ptr<PrinterDevice> createDevice(int index, const QString& name) override;
  // One question to the system for the list and its default, as the system's backend asks.
  PrinterList read() const override {
    ++consultas_;
    return {nomes_, padrao_, std::nullopt, {}, {}};
  }
  // Questions put to the system so far.
  int consultas() const { return consultas_; }

 private:
  QStringList nomes_;
  std::optional<QString> padrao_;
  QStringList fontes_;
  mutable int consultas_ = 0;
};

// The four fonts the start-up check looks for.
QStringList fontes_requeridas();

// The six pictures start-up looks for.
// A text box's background: light yellow while it has the focus, white otherwise.
inline const QColor kAmareloFoco(255, 255, 192);
inline const QColor kBranco(255, 255, 255);

inline const QStringList kFiguras = {"tornelz.jpg",   "composicao.jpg", "couro.jpg",
                                     "sintetico.jpg", "tecido.jpg",     "marbeta.jpg"};

class JanelaTeste : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A small picture that decodes, written into the program folder (or a sub-folder).
  void escreve_figura(const QString& nome) const;
  void escreve_figuras() const;
  // Empties the program folder, for a table of cases that each start afresh.
  void limpa_pasta();
  // An order file in the program folder, as Windows-1252 with CR LF.
  void escreve_pedido(const QString& nome, const QStringList& linhas) const;
  // Printers to list at the next start (default: two, the first the default, all fonts).
  void define_impressoras(QStringList nomes, std::optional<QString> padrao,
                          QStringList fontes = fontes_requeridas());

  // Starts the window (its start-up runs) and shows it; the platform activates it, as when the
  // operator starts the program. The fixture gives no control the focus.
  FrmPadrao& abre();
  Controles& c() { return janela_->controles(); }
  EstadoJanela& e() { return janela_->estado(); }
  FrmPadrao& janela() { return *janela_; }

  // Operator actions on the real window. Queued field moves run before each returns.
  void foca(QWidget* w);
  void tecla(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier);
  void digita(QWidget* w, const QString& texto);
  // Types the order number over the old one and presses Enter.
  void carrega(const QString& numero, const QString& tipo = QStringLiteral("Frente de Caixa"));
  // Chooses a product of a product list and leaves the list, as the operator does.
  void escolhe(QComboBox* lista, int indice);
  static void processa();

  QString ini() const;  // the settings file's text
  // Texts of the size grid's shown cells as "caption=quantity".
  QStringList grade() const;

  ProgramFolder pasta_;
  RecordingMessageService mensagens_;
  std::unique_ptr<FrmPadrao> janela_;
};
