/*
 * Fills the window registry with one factory for each settings window, keyed by its name constant;
 * each factory makes a new instance only when the registry calls it.
 */
#include "janelas_configuracao.h"

#include "frm_calibra_tag.h"
#include "frm_margens_cx_zpl45.h"
#include "frm_margens_oculta_zpl2.h"
#include "frm_margens_pack_zpl.h"
#include "frm_parametro_impressora.h"

#include "platform/forms.h"

void registra_janelas_configuracao() {
  windows::registerWindow(kJanelaParametroImpressora, [] { return new FrmParametroImpressora; });
  windows::registerWindow(kJanelaMargensCxZPL45, [] { return new FrmMargensCxZPL45; });
  windows::registerWindow(kJanelaMargensOcultaZPL2, [] { return new FrmMargensOcultaZPL2; });
  windows::registerWindow(kJanelaMargensPackZPL, [] { return new FrmMargensPackZPL; });
  windows::registerWindow(kJanelaCalibraTag, [] { return new FrmCalibraTag; });
}
