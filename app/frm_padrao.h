#pragma once
// The main window: the order box, the product and carton panels, the size grid and the
// buttons. It wires the controls' events to the start-up, the order loader, the panel
// fillers and the size lookup, which live in their own files, and keeps the window's state
// reachable for the print jobs and the other windows.

#include "controles.h"
#include "estado_janela.h"

#include "labels/print_job_state.h"

#include <QWidget>

#include <functional>

class KeyPreview;

class FrmPadrao : public QWidget, public JanelaPrincipal {
  Q_OBJECT

 public:
  // Runs the start-up before returning: its messages come before the window shows.
  explicit FrmPadrao(QWidget* parent = nullptr);
  ~FrmPadrao() override;

  // What the print jobs read of the window.
  QString impressoraEscolhida() const override;  // text of CMBPRINTER
  QString impressoraPadrao() const override;     // lblprinterdefault
  QString bandeiraLoja() const override;         // caption of LBLTORNELZ
  // What the label layouts draw with.
  QString& txtbarra() { return estado_.txtbarra; }
  PictureBox& Picture1() { return estado_.Picture1; }
  const Picture& pctlogo1() const { return estado_.pctlogo1; }
  const Picture& pctlogo2() const { return estado_.pctlogo2; }
  QString txtarquivo() const;
  QString txtsubsegmento() const;
  QString txtcomplemento() const;

  // Every control and every piece of hidden state, for the print jobs and the other windows.
  Controles& controles() { return controles_; }
  const Controles& controles() const { return controles_; }
  EstadoJanela& estado() { return estado_; }
  const EstadoJanela& estado() const { return estado_; }

  // The window's routines that other parts of the program call.
  void carrega_pedido();
  void carrega_gradeFc();
  void carrega_grade_Acessorio();
  void carrega_corrugado();
  void OCULTA_ITENS();
  void soma();
  // Leaves the size's EAN in lblbarra and its master code in lblmaster.
  void ret_codcomplemento(const QString& m_numero);

  // What the print button does; the print dispatcher is wired in from outside.
  void defineImpressao(std::function<void()> acao) { imprimir_ = std::move(acao); }
  // How the exit button ends the program (by default: at once, no Unload).
  void defineEncerramento(std::function<void()> encerra) { encerra_ = std::move(encerra); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void liga_eventos();
  void liga_caixas();
  void liga_listas();
  void liga_botoes();
  // Runs a load unless one is already running (a message box or a popup mid-load must not
  // start a second one).
  void carrega();
  // Runs a reload started by leaving a control, then gives the focus back to the control
  // the operator moved to, should the reload's hiding and showing of cells have taken it.
  void recarrega_mantendo_foco(const std::function<void()>& recarga);

  void txtarquivo_Enter();
  void txtarquivo_LostFocus();
  void cmbtipo_LostFocus();
  void cmb_referencia_LostFocus();
  void cmb_referencia1_LostFocus();
  void cmd_sair_Click();
  void cmd_calibra_Click();
  void cmd_parametro_Click();
  void Frame4_DblClick();

  Controles controles_;
  EstadoJanela estado_;
  KeyPreview* keyPreview_ = nullptr;
  bool carregando_ = false;
  bool encerrado_ = false;
  std::function<void()> imprimir_;
  std::function<void()> encerra_;
};
