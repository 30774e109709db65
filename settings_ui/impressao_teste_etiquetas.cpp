// The test prints of the product labels: box fronts, and hidden or accessory labels.

#include "frm_margens_cx_zpl45.h"
#include "frm_margens_oculta_zpl2.h"
#include "impressao_teste.h"
#include "janela_impressao_teste.h"
#include "passos_impressao_teste.h"

#include "labels/confere_etiqueta.h"
#include "labels/imprime_40_45_2.h"
#include "labels/imprime_acessorio_40_20_2.h"
#include "labels/imprime_oculta_40_20_2.h"
#include "labels/janela_impressao.h"
#include "labels/print_job_state.h"
#include "platform/error.h"
#include "platform/messages.h"
#include "platform/text.h"

#include <QPointer>

using passos_teste::kEtiquetasTeste;
using passos_teste::margem;

namespace {

// The product's reference: the last three characters of its code.
QString referencia(const JanelaImpressao& janela) { return janela.txtcodigo().right(3); }

void frente_caixa(JanelaImpressao& janela, int celula) {
  // A product without a price prints as one, as in a print job.
  if (text::isBlank(janela.txtpreco())) janela.set_txtpreco(QStringLiteral("0,00"));
  QString descricao = text::trim(janela.txtdescricao());
  QString promocao = text::trim(janela.txtpromocao());
  Imprime_40_45_2(janela, trabalho.letra_bandeira, descricao, text::trim(janela.txtcor()),
                  referencia(janela), janela.lblmaster(), janela.lblbarra(), janela.Label7(celula),
                  janela.txtpreco(), kEtiquetasTeste, promocao, text::trim(janela.txtsemana()),
                  janela.txtbandeira());
}

void oculta(JanelaImpressao& janela, int celula) {
  Imprime_Oculta_40_20_2(janela, trabalho.letra_bandeira, text::trim(janela.txtdescricao()),
                         referencia(janela), janela.lblmaster(), janela.lblbarra(),
                         janela.Label7(celula), kEtiquetasTeste, text::trim(janela.txtcor()));
}

// The accessory fields as the accessory panel left them: no size, no lookup, the price as
// it stands.
void acessorio(JanelaImpressao& janela) {
  Imprime_Acessorio_40_20_2(janela, trabalho.letra_bandeira,
                            text::trim(janela.txtdescricao()) + u' ' + text::trim(janela.txtcor()),
                            referencia(janela), janela.txtcodigo(), janela.lblbarra(),
                            janela.TXTPARES(), janela.txtpreco(), kEtiquetasTeste,
                            janela.txtbandeira(), janela.txtsemana(), janela.txtpromocao());
}

}  // namespace

void impressao_teste_frente_caixa(FrmMargensCxZPL45& frm, JanelaImpressaoTeste& principal) {
  JanelaImpressao& janela = principal.impressao();
  // The window may be closed while the printers are asked for: it is read only while it is open.
  const QPointer<QWidget> aberta(&frm);
  if (!tem_impressora_instalada(janela) || !aberta) return;
  if (!passos_teste::margens_informadas(frm)) return;
  // The window stays open while the operator changes the kind; it prints box fronts only.
  if (janela.cmbtipo() != kTipoFrenteCaixa) return;
  if (!trabalho.tem_logo1 || !trabalho.tem_logo2) {
    msgBox(QStringLiteral("O Arquivo do Logotipo não foi localizado"), MsgButtons::Ok,
           MsgIcon::Critical);
    return;
  }
  if (text::isBlank(janela.txtdescricao())) {
    msgBox(QStringLiteral("Selecione o Item que deseja Imprimir"));
    return;
  }
  if (!fator_correcao_aceito()) return;

  trabalho.coluna_atual = 1;
  trabalho.margem_fc_col1 = margem(frm.txtmargem1());
  trabalho.margem_fc_col2 = margem(frm.txtmargem2());
  trabalho.margem_fc_topo = margem(frm.txtmargemsuperior());
  if (!prepara_pagina(janela, kTipoFrenteCaixa)) return;
  define_bandeira(janela);
  if (const auto celula = passos_teste::primeiro_tamanho(janela)) {
    resumeNext([&] { frente_caixa(janela, *celula); });
  }
  encerra_impressao(janela);
}

void impressao_teste_oculta(FrmMargensOcultaZPL2& frm, JanelaImpressaoTeste& principal) {
  JanelaImpressao& janela = principal.impressao();
  // The window may be closed while the printers are asked for: it is read only while it is open.
  const QPointer<QWidget> aberta(&frm);
  if (!tem_impressora_instalada(janela) || !aberta) return;
  if (!passos_teste::margens_informadas(frm)) return;
  if (!fator_correcao_aceito()) return;

  trabalho.coluna_atual = 1;
  trabalho.margem_oculta_col1 = margem(frm.txtmargem1());
  trabalho.margem_oculta_col2 = margem(frm.txtmargem2());
  trabalho.margem_oculta_topo = margem(frm.txtmargemsuperior());
  if (!prepara_pagina(janela, kTipoOculta)) return;
  define_bandeira(janela);
  // One window serves both kinds: hidden labels while the kind is "Oculta", an accessory row
  // for anything else the main window shows by then.
  if (janela.cmbtipo() == kTipoOculta) {
    if (const auto celula = passos_teste::primeiro_tamanho(janela)) {
      resumeNext([&] { oculta(janela, *celula); });
    }
  } else {
    resumeNext([&] { acessorio(janela); });
  }
  encerra_impressao(janela);
}
