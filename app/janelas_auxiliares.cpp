#include "janelas_auxiliares.h"

#include "labels/print_job_state.h"
#include "platform/forms.h"

#include <QWidget>

void registra_janelas_auxiliares() {
  for (const QString& nome : {kFrmMargensOcultaZPL2, kFrmMargensCxZPL45, kFrmMargensPackZPL,
                              kFrmCalibraTag, kFrmParametroImpressora}) {
    windows::registerWindow(nome, [nome] {
      auto* janela = new QWidget;
      janela->setWindowTitle(nome);
      janela->resize(400, 300);
      return janela;
    });
  }
}

QString janela_de_calibragem(const QString& tipo) {
  if (tipo == kTipoOculta || tipo == kTipoAcessorio) return kFrmMargensOcultaZPL2;
  if (tipo == kTipoFrenteCaixa) return kFrmMargensCxZPL45;
  if (tipo == kTipoCorrugado) return kFrmMargensPackZPL;
  if (tipo == kTipoTag) return kFrmCalibraTag;
  return {};
}
