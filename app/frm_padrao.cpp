/*
 * The main window. Its constructor builds the controls, sets the exit and print actions, wires
 * every event and runs the start-up before it returns. Enter in the order box, and leaving the
 * order box, the kind list or either reference list, start loads. `carrega` refuses a second load
 * while one runs (`carregando_`) and any load after the window has ended (`encerrado_`). Loads
 * started by leaving a control go through `recarrega_mantendo_foco`, which gives the focus back to
 * where the operator moved. Closing the window by any means other than the exit button saves the
 * materials and closes the three margin windows.
 */
#include "frm_padrao.h"

#include "aviso.h"
#include "carga_pedido.h"
#include "codigo_tamanho.h"
#include "inicio_janela.h"
#include "janelas_auxiliares.h"
#include "monta_controles.h"
#include "painel_acessorio.h"
#include "painel_corrugado.h"
#include "painel_frente.h"
#include "regras_entrada.h"

#include "labels/imprime_etiquetas.h"
#include "labels/print_job_state.h"
#include "settings_ui/janelas_configuracao.h"

#include "platform/error.h"
#include "platform/forms.h"
#include "platform/messages.h"
#include "platform/printers.h"
#include "platform/text.h"
#include "platform/unhandled.h"
#include "platform/units.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>

namespace {

// Valid only for key events; it is called only from a KeyPress handler.
bool eh_enter(QEvent* event) {
  const int tecla = static_cast<QKeyEvent*>(event)->key();
  return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

// The client area: the window's fixed outer size less a standard frame (a 4-pixel border
// and a 30-pixel caption).
constexpr int kBordaTwips = 4 * units::kTwipsPerPixel;
// The width drops two borders (8 pixels in all) and the height drops the caption and one border
// (34 pixels).
constexpr int kTituloTwips = 30 * units::kTwipsPerPixel;

}  // namespace

FrmPadrao::FrmPadrao(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmPadrao"));
  setWindowTitle(kTituloJanela);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(units::twipsToPixels(kLarguraJanelaTwips - 2 * kBordaTwips),
               units::twipsToPixels(kAlturaJanelaTwips - kTituloTwips - kBordaTwips));
  // The printer list is read again each time the operator opens it.
  controles_ = monta_controles(this, [this] { lista_impressoras(controles_, estado_); });
  encerra_ = [this] {
    // Set first, so focus-loss handlers fired by hiding the windows start no load and `closeEvent`
    // skips its saving.
    encerrado_ = true;
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    QCoreApplication::exit(0);
  };
  // Tests can replace this with `defineImpressao`.
  imprimir_ = [this] { cmd_printacessorio_Click(); };
  // The events are wired before the start-up runs, and the focus goes to the order box only once
  // the start-up is done.
  liga_eventos();
  unhandled::guard([this] { inicia_janela(this, controles_, estado_); });
  controles_.txtarquivo->setFocus();
  setEspelhosParametros(this);
}

FrmPadrao::~FrmPadrao() {
  // Cleared only when this window is still the registered one.
  if (espelhosParametros() == this) setEspelhosParametros(nullptr);
}

void FrmPadrao::carrega_pedido() { ::carrega_pedido(controles_, estado_); }
void FrmPadrao::carrega_gradeFc() { ::carrega_gradeFc(controles_, estado_); }
void FrmPadrao::carrega_grade_Acessorio() { ::carrega_grade_Acessorio(controles_, estado_); }
void FrmPadrao::carrega_corrugado() { ::carrega_corrugado(controles_, estado_); }
void FrmPadrao::OCULTA_ITENS() { ::OCULTA_ITENS(controles_); }
void FrmPadrao::soma() { ::soma(controles_); }
void FrmPadrao::ret_codcomplemento(const QString& m_numero) {
  ::ret_codcomplemento(controles_, estado_, m_numero);
}

void FrmPadrao::carrega() {
  if (carregando_ || encerrado_) return;
  // A message box inside the load runs its own event loop; any focus-loss event it delivers finds
  // this flag set and returns.
  carregando_ = true;
  unhandled::guard([this] { ::carrega_pedido(controles_, estado_); });
  carregando_ = false;
}

void FrmPadrao::recarrega_mantendo_foco(const std::function<void()>& recarga) {
  // The control getting the focus is already the focus widget while the old one loses it.
  const QPointer<QWidget> destino = QApplication::focusWidget();
  recarga();
  // The focus is restored only to a widget that still exists, is visible and is enabled; otherwise
  // it stays where the load left it.
  if (destino && destino != QApplication::focusWidget() && destino->isVisible() &&
      destino->isEnabled())
    destino->setFocus(Qt::OtherFocusReason);
}

void FrmPadrao::liga_eventos() {
  // Every key goes to `proximo`, except while one of the three lists has the focus
  // (`liga_listas`).
  keyPreview_ = new KeyPreview(this, [](QKeyEvent* e) { proximo(codigo_tecla(e)); });
  liga_caixas();
  liga_listas();
  liga_botoes();
}

void FrmPadrao::liga_caixas() {
  Controles& c = controles_;
  FocusEvents::watch(
      c.txtarquivo, [&c] { entra1(c.txtarquivo); }, [this] { txtarquivo_LostFocus(); });
  // Enter in the order box loads the order; the typed text is upper-cased.
  filtra_teclas(c.txtarquivo, FiltroTecla::Maiusculas, [this] { txtarquivo_Enter(); });
  for (QLineEdit* caixa : {c.txtcliente, c.txtcor}) {
    FocusEvents::watch(
        caixa, [caixa] { entra1(caixa); }, [caixa] { sai1(caixa); });
    filtra_teclas(caixa, FiltroTecla::Maiusculas);
  }
  filtra_teclas(c.txtlote, FiltroTecla::Numero);
  for (QLineEdit* caixa : c.txtnumero) {
    FocusEvents::watch(
        caixa, [caixa] { entra1(caixa); },
        [this, caixa] {
          // Leaving a grid cell adds up the sizes again.
          sai1(caixa);
          ::soma(controles_);
        });
    filtra_teclas(caixa, FiltroTecla::Numero);
  }
  FocusEvents::watch(
      c.TXTOCULTAS, [&c] { entra1(c.TXTOCULTAS); }, [&c] { sai1(c.TXTOCULTAS); });
  filtra_teclas(c.TXTOCULTAS, FiltroTecla::Numero);
  for (QLineEdit* caixa : {c.txtgrade1, c.txtgrade2, c.txttotgrade}) {
    onEvent(caixa, QEvent::MouseButtonDblClick, [this](QEvent*) {
      inverte_trava_grade(controles_);
      // Returning false lets the box still receive the double click.
      return false;
    });
  }
  onEvent(c.Frame4, QEvent::MouseButtonDblClick, [this](QEvent*) {
    Frame4_DblClick();
    return true;
  });
  // These captions keep their double clicks to themselves.
  for (QLabel* rotulo : {c.Label2, c.Label3, c.Label28, c.Label31})
    onEvent(rotulo, QEvent::MouseButtonDblClick, [](QEvent*) { return true; });
}

void FrmPadrao::liga_listas() {
  Controles& c = controles_;
  // In these three lists the arrows keep their list role: the key preview is off there.
  const std::pair<QComboBox*, void (FrmPadrao::*)()> listas[] = {
      {c.cmbtipo, &FrmPadrao::cmbtipo_LostFocus},
      {c.cmb_referencia, &FrmPadrao::cmb_referencia_LostFocus},
      {c.cmb_referencia1, &FrmPadrao::cmb_referencia1_LostFocus}};
  // `aoSair` is copied into the lambda by an init-capture, as a member-function pointer.
  for (const auto& [lista, aoSair] : listas) {
    FocusEvents::watch(
        lista, [this] { keyPreview_->setEnabled(false); },
        [this, aoSair = aoSair] {
          // The list's own popup taking the focus is no leaving of the list.
          if (QApplication::activePopupWidget()) return;
          keyPreview_->setEnabled(true);
          (this->*aoSair)();
        });
    onEvent(lista, QEvent::KeyPress, [](QEvent* e) {
      // With the key preview off, Enter would otherwise not reach `proximo`; returning false still
      // lets the list handle it.
      if (eh_enter(e)) proximo(kTeclaEnter);
      return false;
    });
  }
}

void FrmPadrao::liga_botoes() {
  Controles& c = controles_;
  connect(c.cmd_sair, &QPushButton::clicked, this,
          [this] { unhandled::guard([this] { cmd_sair_Click(); }); });
  connect(c.cmd_calibra, &QPushButton::clicked, this,
          [this] { unhandled::guard([this] { cmd_calibra_Click(); }); });
  connect(c.cmd_parametro, &QPushButton::clicked, this,
          [this] { unhandled::guard([this] { cmd_parametro_Click(); }); });
  connect(c.cmd_printacessorio, &QPushButton::clicked, this, [this] {
    // The action may have been replaced with an empty one, so it is checked before the call.
    if (imprimir_) unhandled::guard(imprimir_);
  });
}

void FrmPadrao::txtarquivo_Enter() {
  if (carregando_ || encerrado_) return;
  // The product list is emptied before the load. Leaving the box right after Enter loads the same
  // file again, and `le_arquivo` then takes the earlier parse.
  controles_.cmb_referencia->clear();
  carrega();
}

void FrmPadrao::txtarquivo_LostFocus() {
  Controles& c = controles_;
  sai1(c.txtarquivo);
  // Leaving an empty order box starts no load.
  if (!carregando_ && !encerrado_ && !text::isBlank(c.txtarquivo->text())) {
    c.cmb_referencia->clear();
    recarrega_mantendo_foco([this] { carrega(); });
  }
  c.txtpromocao->clear();
}

void FrmPadrao::cmbtipo_LostFocus() {
  Controles& c = controles_;
  if (text::isBlank(c.txtarquivo->text()) || carregando_ || encerrado_) return;
  c.cmb_referencia->clear();
  recarrega_mantendo_foco([this] { carrega(); });
  // Accessories count items and have no hidden labels, so that total is hidden.
  const bool acessorio = c.cmbtipo->currentText() == kTipoAcessorio;
  c.Label71->setText(acessorio ? QStringLiteral("Total de Itens")
                               : QStringLiteral("Total de Pares"));
  c.Label72->setVisible(!acessorio);
  c.TXTOCULTAS->setVisible(!acessorio);
  c.txtpromocao->clear();
}

void FrmPadrao::cmb_referencia_LostFocus() {
  if (text::isBlank(controles_.cmb_referencia->currentText()) || carregando_ || encerrado_) return;
  recarrega_mantendo_foco([this] { carrega_produto(controles_, estado_); });
}

void FrmPadrao::cmb_referencia1_LostFocus() {
  if (text::isBlank(controles_.cmb_referencia1->currentText()) || carregando_ || encerrado_) return;
  recarrega_mantendo_foco([this] { ::carrega_corrugado(controles_, estado_); });
}

void FrmPadrao::cmd_printacessorio_Click() {
  // Without a printer there is nothing to print on: said once, in place of a silent failure.
  if (!tem_impressora_instalada(*this)) return;
  // The window serves both as the printing window and as the pack and tag routines.
  imprime_etiquetas(*this, *this);
}

void FrmPadrao::cmd_sair_Click() {
  // The state is saved before `encerra_` hides the windows and leaves the event loop.
  grava_estado_saida(controles_, estado_);
  encerra_();
}

void FrmPadrao::cmd_calibra_Click() {
  const Controles& c = controles_;
  // Calibration needs a product chosen in either panel.
  if (text::isBlank(c.cmb_referencia->currentText()) &&
      text::isBlank(c.cmb_referencia1->currentText())) {
    avisa(QStringLiteral("Selecione um Pedido para realizar a Calibragem..."));
    return;
  }
  const QString janela = janela_de_calibragem(c.cmbtipo->currentText());
  // When no calibration window matches the kind, nothing is shown.
  if (!janela.isEmpty()) windows::show(janela);
}

void FrmPadrao::cmd_parametro_Click() { windows::show(kJanelaParametroImpressora); }

void FrmPadrao::Frame4_DblClick() { controles_.Frame2->setVisible(!isShown(controles_.Frame2)); }

void FrmPadrao::closeEvent(QCloseEvent* event) {
  if (!encerrado_) {
    // Skipped when the exit button ended the program. The close itself is always accepted.
    unhandled::guard([this] { grava_materiais_ao_fechar(controles_); });
    for (const QString& nome :
         {kJanelaMargensOcultaZPL2, kJanelaMargensCxZPL45, kJanelaMargensPackZPL})
      unhandled::guard([&nome] { windows::close(nome); });
  }
  event->accept();
}
