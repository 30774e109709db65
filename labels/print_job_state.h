#pragma once
// The state a label job hands to its layouts, in one struct with one reset, with the steps the
// print button and the test prints use to fill it, set up the page and close the job.

#include <QString>

#include <cstdint>

// What the job steps read of the main window.
class JanelaPrincipal {
 public:
  virtual ~JanelaPrincipal() = default;
  virtual QString impressoraEscolhida() const = 0;  // text of CMBPRINTER
  virtual QString impressoraPadrao() const = 0;     // caption of lblprinterdefault
  virtual QString bandeiraLoja() const = 0;         // caption of LBLTORNELZ
  // Fills CMBPRINTER again from the system's printers as this click's read found them (no
  // round trip), keeping the operator's choice while its name is listed and choosing as at
  // start-up otherwise.
  virtual void relista_impressoras() = 0;
};

// What a label job hands its layouts and carries from label to label and from job to job: the
// column counter, the margin sets, the banner code, the label font, the flags of the pictures
// found at start-up and the carton label's own frame origin. One value for the whole run.
struct EstadoTrabalho {
  // Column of the next label of a two-across row: 1 left, 2 right.
  std::int16_t coluna_atual = 0;

  float margem_fc_col1 = 0, margem_fc_col2 = 0, margem_fc_topo = 0;
  float margem_oculta_col1 = 0, margem_oculta_col2 = 0, margem_oculta_topo = 0;
  float margem_pack_x = 0, margem_pack_y = 0;
  float margem_tag_topo = 0, margem_tag_picto_topo = 0, margem_tag_col1 = 0, margem_tag_col2 = 0,
        margem_tag_picto_col1 = 0, margem_tag_picto_col2 = 0;

  QString letra_bandeira;
  // The name of the current label font, shared by every layout.
  QString fonte_etiqueta;

  bool tem_logo1 = false, tem_logo2 = false;
  bool tem_composicao = false, tem_sintetico = false, tem_couro = false, tem_tecido = false;

  bool imprime_qrcode = false;
  float deslocamento_x = 0, deslocamento_y = 0;
};

extern EstadoTrabalho trabalho;

// Back to the values of program start in one call: the job state's numbers 0, flags False and
// texts empty, and the EAN-13 width factor at its built-in value.
void reinicia_variaveis_publicas();

enum class FamiliaMargens { FrenteCaixa, OcultaAcessorio, Pack, Tag };

// The label kinds as the kind list shows them.
inline const QString kTipoFrenteCaixa = QStringLiteral("Frente de Caixa");
inline const QString kTipoCorrugado = QStringLiteral("Corrugado");
inline const QString kTipoAcessorio = QStringLiteral("Acessório");
inline const QString kTipoOculta = QStringLiteral("Oculta");
inline const QString kTipoTag = QStringLiteral("Tag");

// Fills the family's margins from the settings file, with the built-in values where it
// says so. For hang tags returns the page-height text (empty when the file is missing).
QString carrega_margens(FamiliaMargens familia);

// The first step of every click that prints: reads the system's printers afresh (the one read
// of the click). When the scheduler does not answer: "Não foi possível imprimir na impressora
// <chosen name>: o serviço de impressão (CUPS) não respondeu." ("Não foi possível imprimir: …"
// when no printer is chosen) and false. When it lists no printer: the window's list emptied,
// "Nenhuma impressora instalada. Instale a impressora de etiquetas e tente novamente."
// (exclamation, "ATENÇÃO!!!") and false.
bool tem_impressora_instalada(JanelaPrincipal& janela);

// Makes the printer chosen in the main window the printer of the job, among the printers the
// click's read found. A window whose list is empty is filled from that read first, and the job
// goes to the printer it then shows. When the chosen printer is not among them, nothing may be
// drawn: the operator is told once and the result is false. A scheduler that does not answer
// fails the job with its reason; a name that is gone gives "A impressora <name> não está mais
// instalada. Escolha outra impressora. Nada foi impresso." (exclamation, "ATENÇÃO!!!") and the
// window's printer list is filled again.
[[nodiscard]] bool seleciona_impressora_do_trabalho(JanelaPrincipal& janela);

// Sets up the page of a label kind on the printer chosen in the main window; false, with
// nothing set up, when that printer cannot be the printer of the job.
[[nodiscard]] bool prepara_pagina(JanelaPrincipal& janela, const QString& tipo,
                                  const QString& alturaTag = QString());

// "M" when the banner caption starts with "M", "Z" otherwise.
void define_bandeira(const JanelaPrincipal& janela);

// Ends the job's document and makes the default printer current again. When the document
// did not reach the printer, says once "Não foi possível imprimir na impressora <name>:
// <reason>." (exclamation, "ATENÇÃO!!!") and returns false. When a paused queue holds it, says
// once "A impressora <name> está pausada: o trabalho ficou na fila e será impresso quando ela
// for retomada." with " Motivo: <reason>." where the queue gives one (information,
// "ATENÇÃO!!!").
bool encerra_impressao(const JanelaPrincipal& janela);

// Whether the job in hand still reaches its printer: false once its document could not begin,
// after which drawing more labels is pointless.
bool trabalho_em_curso();

// The column protocol of the two-across layouts: the margin of the label's column, taking
// the label's place in the row.
float coluna_margem(float margemCol1, float margemCol2);
// After a label: a full row starts a new page.
void fecha_coluna();
