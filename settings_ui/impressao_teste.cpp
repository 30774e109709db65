/*
 * Points the shared test-print callbacks of the four calibration windows at their layout
 * functions, with each lambda capturing the main-window pointer. A null pointer clears all four
 * instead.
 */
#include "impressao_teste.h"

#include "frm_calibra_tag.h"
#include "frm_margens_cx_zpl45.h"
#include "frm_margens_oculta_zpl2.h"
#include "frm_margens_pack_zpl.h"

void instala_impressoes_teste(JanelaImpressaoTeste* janela) {
  if (!janela) {
    // Empty callbacks drop every lambda holding the pointer, so no test button can reach a main
    // window that is gone.
    FrmMargensCxZPL45::setImpressaoTeste({});
    FrmMargensOcultaZPL2::setImpressaoTeste({});
    FrmMargensPackZPL::setImpressaoTeste({});
    FrmCalibraTag::setImpressaoTeste({});
    return;
  }
  FrmMargensCxZPL45::setImpressaoTeste(
      [janela](FrmMargensCxZPL45& frm) { impressao_teste_frente_caixa(frm, *janela); });
  FrmMargensOcultaZPL2::setImpressaoTeste(
      [janela](FrmMargensOcultaZPL2& frm) { impressao_teste_oculta(frm, *janela); });
  FrmMargensPackZPL::setImpressaoTeste(
      [janela](FrmMargensPackZPL& frm) { impressao_teste_pack(frm, *janela); });
  FrmCalibraTag::setImpressaoTeste(
      [janela](FrmCalibraTag& frm) { impressao_teste_tag(frm, *janela); });
}
