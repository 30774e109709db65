#pragma once
// The state a label job hands to its layouts: the column counter, the margin sets, the
// banner code and the flags of the pictures found at start-up, with the steps the print
// button and the test prints use to fill it, set up the page and close the job.

#include <QString>

#include <cstdint>

// What the job steps read of the main window.
class JanelaPrincipal {
 public:
  virtual ~JanelaPrincipal() = default;
  virtual QString impressoraEscolhida() const = 0;  // text of CMBPRINTER
  virtual QString impressoraPadrao() const = 0;     // caption of lblprinterdefault
  virtual QString bandeiraLoja() const = 0;         // caption of LBLTORNELZ
  // Fills CMBPRINTER again from the system's printers, as at start-up.
  virtual void relista_impressoras() = 0;
};

// Column of the next label of a two-across row: 1 left, 2 right.
extern std::int16_t coluna_atual;

extern float margem_fc_col1, margem_fc_col2, margem_fc_topo;
extern float margem_oculta_col1, margem_oculta_col2, margem_oculta_topo;
extern float margem_pack_x, margem_pack_y;
extern float margem_tag_topo, margem_tag_picto_topo, margem_tag_col1, margem_tag_col2,
    margem_tag_picto_col1, margem_tag_picto_col2;

extern QString letra_bandeira;

extern bool tem_logo1, tem_logo2;
extern bool tem_composicao, tem_sintetico, tem_couro, tem_tecido;

extern bool imprime_qrcode;
extern float deslocamento_x, deslocamento_y;

// Back to the values of program start (numbers 0, flags False, texts empty).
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

// Without any printer installed: "Nenhuma impressora instalada. Instale a impressora de
// etiquetas e tente novamente." (exclamation, "ATENÇÃO!!!") and false. Asks the system nothing
// while printers are listed; an empty list left by a scheduler that did not answer is said as
// the failed job it is.
bool tem_impressora_instalada(const JanelaPrincipal& janela);

// Makes the printer chosen in the main window the printer of the job. When it is not among the
// system's printers now, nothing may be drawn: the operator is told once and the result is
// false. A scheduler that does not answer fails the job with its reason; a name that is gone
// gives "A impressora <name> não está mais instalada. Escolha outra impressora. Nada foi
// impresso." (exclamation, "ATENÇÃO!!!") and the window's printer list is read again.
[[nodiscard]] bool seleciona_impressora_do_trabalho(JanelaPrincipal& janela);

// Sets up the page of a label kind on the printer chosen in the main window; false, with
// nothing set up, when that printer cannot be the printer of the job.
[[nodiscard]] bool prepara_pagina(JanelaPrincipal& janela, const QString& tipo,
                                  const QString& alturaTag = QString());

// "M" when the banner caption starts with "M", "Z" otherwise.
void define_bandeira(const JanelaPrincipal& janela);

// Ends the job's document and makes the default printer current again. When the document
// did not reach the printer, says once "Não foi possível imprimir na impressora <name>:
// <reason>." (exclamation, "ATENÇÃO!!!") and returns false.
bool encerra_impressao(const JanelaPrincipal& janela);

// Whether the job in hand still reaches its printer: false once its document could not begin,
// after which drawing more labels is pointless.
bool trabalho_em_curso();

// The column protocol of the two-across layouts: the margin of the label's column, taking
// the label's place in the row.
float coluna_margem(float margemCol1, float margemCol2);
// After a label: a full row starts a new page.
void fecha_coluna();
