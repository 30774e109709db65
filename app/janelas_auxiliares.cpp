#include "janelas_auxiliares.h"

#include "labels/print_job_state.h"

QString janela_de_calibragem(const QString& tipo) {
  // Hidden and accessory labels share one window and one margin set.
  if (tipo == kTipoOculta || tipo == kTipoAcessorio) return kJanelaMargensOcultaZPL2;
  if (tipo == kTipoFrenteCaixa) return kJanelaMargensCxZPL45;
  if (tipo == kTipoCorrugado) return kJanelaMargensPackZPL;
  if (tipo == kTipoTag) return kJanelaCalibraTag;
  return {};
}
