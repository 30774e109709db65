#pragma once
// The main window: the order box, the product and carton panels, the size grid and the
// buttons. It wires the controls' events to the start-up, the order loader, the panel
// fillers, the size lookup and the print button, which live in their own files, and keeps
// the window's state reachable for the print jobs and the other windows through the small
// interfaces they read (defined in frm_padrao_interfaces.cpp).

#include "controles.h"
#include "estado_janela.h"

#include "labels/janela_impressao.h"
#include "labels/rotinas_pack_tag.h"
#include "pack_tag/janela_pack_tag.h"
#include "settings_ui/espelhos_parametros.h"

#include <QWidget>

#include <functional>

class KeyPreview;

class FrmPadrao : public QWidget,
                  public JanelaImpressao,
                  public JanelaPackTag,
                  public RotinasPackTag,
                  public EspelhosParametros {
  Q_OBJECT

 public:
  // Runs the start-up before returning: its messages come before the window shows. The
  // window becomes the one whose mirrors the printer-parameter window sets.
  explicit FrmPadrao(QWidget* parent = nullptr);
  ~FrmPadrao() override;

  // What the print jobs read of the window.
  QString impressoraEscolhida() const override;  // text of CMBPRINTER
  QString impressoraPadrao() const override;     // lblprinterdefault
  QString bandeiraLoja() const override;         // caption of LBLTORNELZ
  void relista_impressoras() override;
  bool Frame1_visivel() const override;
  bool Frame2_visivel() const override;
  QString cmbtipo() const override;
  QString txtcodigo() const override;
  QString txtcor() const override;
  QString txtdescricao() const override;
  QString txtpreco() const override;
  void set_txtpreco(const QString& preco) override;
  QString txtpromocao() const override;
  QString txtsemana() const override;
  QString txtbandeira() const override;
  QString TXTPARES() const override;
  QString TXTOCULTAS() const override;
  QString Label7(int i) const override;
  QString txtnumero(int i) const override;
  QString lblbarra() const override;
  QString lblmaster() const override;
  QString txtcor1() const override;
  QString txtdescricao1() const override;
  QString txtcodigo1() const override;
  QString txtdestino1() const override;
  QString txtfornecedor1() const override;
  QString txtean() const override;
  QString txtgrade1() const override;
  QString txtgrade2() const override;
  QString txttotgrade() const override;
  QString txtsemana1() const override;
  QString texto_cmb_vol1() const override;
  QString texto_cmb_vol2() const override;

  // What the label layouts draw with.
  QString& txtbarra() override { return estado_.txtbarra; }
  PictureBox& Picture1() override { return estado_.Picture1; }
  const Picture& pctlogo1() const override { return estado_.pctlogo1; }
  const Picture& pctlogo2() const override { return estado_.pctlogo2; }
  QString txtarquivo() const override;
  QString txtsubsegmento() const override;
  QString txtcomplemento() const override;

  // What the carton label and the hang tags read and write.
  QString txtcliente() const override;
  QString txtdepartamento() const override;
  void set_txtdepartamento(const QString& departamento) override;
  QString txtcampanha() const override;
  QString txtiniciopromocao() const override;
  QStringList cmb_vol1() const override;
  QStringList cmb_vol2() const override;
  QString lblmax() const override;
  const QStringList& lsteanpack() const override { return estado_.lsteanpack; }
  bool tem_departamento() const override { return estado_.tem_departamento; }
  QString lbljava() const override { return estado_.lbljava; }
  Picture& pictqrcode() override { return estado_.pictqrcode; }
  const Picture& pctbase() const override { return estado_.pctbase; }
  const Picture& pctcouro() const override { return estado_.pctcouro; }
  const Picture& pctsintetico() const override { return estado_.pctsintetico; }
  const Picture& pcttecido() const override { return estado_.pcttecido; }
  QString cmbcabedal() const override;
  QString cmbforro() const override;
  QString cmbsola() const override;

  // The carton label and the hang tags, drawn with this window.
  void Novo_EtiPack(const QString& M_TIPO, QString& m_cd, const QString& m_pedido,
                    const QString& m_master, const QString& m_fornecedor,
                    const QString& m_descricao, const QString& m_cor, QString& m_codigo,
                    const QString& m_grade, const QString& m_qte, const QString& m_total,
                    std::int16_t m_inicio, std::int16_t m_fim, const QString& m_semana) override;
  void Imprime_Tag(const QString& m_descricao, const QString& m_referencia, const QString& m_codigo,
                   const QString& m_codbar, const QString& m_tamanho, std::int16_t m_qte,
                   const QString& m_cor) override;
  void Imprime_CabecalhoTag() override;

  // The hidden mirrors the printer-parameter window sets when it saves.
  void set_lbllinguagem(const QString& valor) override { estado_.lbllinguagem = valor; }
  void set_lblporta(const QString& valor) override { estado_.lblporta = valor; }
  void set_LBLPORTAPARELELA(const QString& valor) override { estado_.LBLPORTAPARELELA = valor; }
  void set_lblpath(const QString& valor) override { estado_.lblpath = valor; }
  void set_lbljava(const QString& valor) override { estado_.lbljava = valor; }
  void set_lbloculta(const QString& valor) override { estado_.lbloculta = valor; }
  void set_frentecaixa(const QString& valor) override { estado_.frentecaixa = valor; }
  void set_lblcompartilhamento(const QString& valor) override {
    estado_.lblcompartilhamento = valor;
  }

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
  void ret_codcomplemento(const QString& m_numero) override;

  // What the print button does: the print dispatcher, unless a test puts something else.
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
  void cmd_printacessorio_Click();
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
